#include "driver/main_loop.h"

#include <cstdio>
#include <map>

#include "core/console.h"
#include "core/file_entry.h"
#include "core/messages.h"
#include "core/options.h"
#include "core/usage.h"
#include "core/version.h"
#include "driver/command_line.h"
#include "driver/identify_file.h"
#include "html/html_page.h"
#include "platform/input_file.h"
#include "platform/platform.h"
#include "rename/counter_file.h"
#include "rename/rename.h"
#include "rename/undo_file.h"

namespace {

void print_banner(const Options& options, Console& console) {
  Report banner;
  banner.text("Pixolan (").bytes(options.program_name).text(") Ver.").text(VERSION).text("\n");
  banner.text("usage: ").bytes(options.program_name);
  banner.text(" [-i|-r|-o|-h] [-v|-V] [-u] [-D[1|2]] [-f format] file...\n");
  console.err(banner);
}

// Shows the template that renames will use and asks to go on.
bool confirm_template(const std::string& name_template, Console& console) {
  console.out(Report().text("Format: [").bytes(name_template).text("] "));
  return console.ask_yes_no("use this FORMAT ?");
}

// The work on the file arguments, one at a time, each inside its
// directory. The counter file of a directory is read when the run first
// works there and kept while it stays there.
class FileLoop {
 public:
  FileLoop(const Options& options, Console& console, UndoFile& undo, HtmlPage& page,
           std::string confirmed_template)
      : options_(options),
        console_(console),
        undo_(undo),
        page_(page),
        confirmed_template_(std::move(confirmed_template)) {}

  // `directory` names the directory entered (empty: the start directory),
  // `undo_dir` the same as the undo file's lines name it.
  // Returns false when the run must end (the page cannot be written).
  bool handle(const std::string& file_part, const std::string& directory,
              const std::string& undo_dir) {
    if (options_.mode == Mode::Info) {
      report_.clear();
      if (fill_file_entry(entry_, file_part, options_, &report_, buffer_))
        console_.out(report_);
      else
        console_.out(messages::not_a_picture(file_part));
      return true;
    }
    platform::Result open_error;
    if (!fill_file_entry(entry_, file_part, options_, nullptr, buffer_, &open_error)) {
      // A file that is there but cannot be read (no permission, locked by
      // another program) is said, with the system's reason; missing files,
      // directories and devices are passed over as files of no picture.
      if (platform::is_unreadable_error(open_error))
        console_.err(messages::name_error(file_part, open_error.text));
      return true;
    }
    enter(directory);
    bool fits = counter_.fits(entry_, options_);
    switch (options_.mode) {
      case Mode::Rename:
        if (!fits && confirmed_here()) rename(undo_dir);
        break;
      case Mode::Restore:
        if (fits) restore_entry(entry_, options_, console_);
        break;
      case Mode::Html:
        if (platform::Result r = page_.add(entry_); !r.ok()) {
          console_.err(messages::cannot_create(page_.file_name()));
          if (r.error != 0 && !platform::is_exists_error(r)) console_.err_text(r.text + "\n");
          return false;
        }
        break;
      default: break;
    }
    return true;
  }

 private:
  // Reads the counter file when the run comes to another directory.
  void enter(const std::string& directory) {
    if (loaded_ && directory == directory_) return;
    directory_ = directory;
    loaded_ = true;
    counter_.load(options_);
  }

  // With -v or -V, a directory whose counter file brings a template other
  // than the one confirmed at the start asks for it once, before its first
  // rename; a "no" passes over that directory's pictures.
  bool confirmed_here() {
    if (options_.verbosity == Verbosity::Quiet || counter_.name_template() == confirmed_template_)
      return true;
    auto [it, first_time] = answers_.try_emplace(directory_, false);
    if (first_time) it->second = confirm_template(counter_.name_template(), console_);
    return it->second;
  }

  void rename(const std::string& undo_dir) {
    int counter = counter_.next();
    std::string new_name =
        new_name_for(entry_, counter_.name_template(), counter, options_.name_encoding);
    // The count is stored before the rename it numbers: a run cut short
    // between the two skips a number, never gives one out twice.
    if (platform::Result r = counter_.save(); !r.ok() && counter_.first_save_failure())
      console_.err(messages::name_error(counter_.file_name(), r.text));
    RenameResult result = rename_entry(entry_, new_name, options_, console_, &undo_, undo_dir);
    report_rename(result, options_, console_);
  }

  const Options& options_;
  Console& console_;
  UndoFile& undo_;
  HtmlPage& page_;
  std::string confirmed_template_;
  FileEntry entry_;
  Report report_;
  platform::ReadBuffer buffer_;  // the bytes of each small file, one after another
  CounterFile counter_;
  bool loaded_ = false;
  std::string directory_;
  std::map<std::string, bool> answers_;  // directory -> its template confirmed
};

// The key of the directory that is current now, so that "sub" and "./sub"
// are one; the argument's own directory part when the system cannot say.
std::string current_directory(const std::string& fallback) {
  std::string dir;
  return platform::get_cwd(&dir).ok() ? dir : fallback;
}

}  // namespace

int run_program(ArgumentList args) {
  const platform::Encoding encoding = platform::name_encoding();
  CommandLine line = read_command_line(
      args, platform::program_name_of(
                platform::program_path(args.empty() ? std::string() : std::string(args[0])),
                platform::path_syntax(), encoding));
  Options& options = line.options;
  options.name_encoding = encoding;
  // Only the character set follows the locale: UTF-8 terminals get the
  // program's texts as UTF-8; anything else gets the Shift-JIS bytes.
  StreamStyle out_style{options.name_encoding, platform::is_terminal(stdout)};
  StreamStyle err_style{options.name_encoding, platform::is_terminal(stderr)};
  Console console(stdout, stderr, out_style, err_style);

  platform::SavedDirectory start_dir;
  bool have_start_dir = start_dir.save().ok();

  switch (line.outcome) {
    case Outcome::Help: console.out(Report().text(usage_text(options.program_name))); return 0;
    case Outcome::Version:
      console.out(Report()
                      .text("Pixolan (")
                      .bytes(options.program_name)
                      .text(") Ver.")
                      .text(VERSION)
                      .text("\n"));
      return 0;
    case Outcome::Error: console.err_text(line.message); return line.exit_code;
    case Outcome::Run: break;
  }
  options.counter_file_name = options.program_name + ".CNT";
  options.page_file_name = options.program_name + ".html";

  // Expanded before the undo file is made: a "*" never names it.
  const FileNames files(line.files, options.name_encoding);

  std::string confirmed_template;
  UndoFile undo;
  if (options.mode == Mode::Rename) {
    CounterFile here;
    here.load(options);
    confirmed_template = here.name_template();
    if (options.verbosity != Verbosity::Quiet && !confirm_template(confirmed_template, console))
      return 1;
    if (options.make_undo) {
      // Without its record no picture is renamed: with -f %n the undo file
      // is the only place that keeps the old names.
      platform::Result r =
          undo.create(platform::now(), platform::path_syntax(), platform::name_code_page());
      if (!r.ok()) {
        console.err(Report().text("Make Undo File: ").text(r.text).text("\n"));
        return 3;
      }
    }
  }

  if (args.size() <= 1) {
    print_banner(options, console);
    return 0;
  }

  std::string start_key = options.mode == Mode::Info ? std::string() : current_directory("");
  HtmlPage page(options.page_file_name, options.program_name);
  FileLoop loop(options, console, undo, page, confirmed_template);
  int exit_code = 0;
  for (std::string_view word : files.names()) {
    std::string arg(word);
    std::string dir, file;
    platform::split_path(arg, platform::path_syntax(), options.name_encoding, &dir, &file);
    std::string key = start_key;
    std::string undo_dir;
    if (!dir.empty()) {
      // A directory that cannot be entered (or left again) is passed over:
      // looking its file up elsewhere could touch an unrelated file.
      platform::Result entered = have_start_dir ? platform::change_dir(dir) : start_dir.restore();
      if (!entered.ok()) {
        if (options.mode == Mode::Info)
          console.out(messages::not_a_picture(file));
        else
          console.err(messages::name_error(dir, entered.text));
        continue;
      }
      if (options.mode != Mode::Info) key = current_directory(dir);
      // The undo file is in the start directory.
      if (undo.is_open()) undo_dir = undo_directory(dir, key, platform::path_syntax());
    }
    bool go_on = loop.handle(file, key, undo_dir);
    if (!dir.empty()) start_dir.restore();
    if (!go_on) {
      exit_code = 3;
      break;
    }
  }

  undo.close();
  if (exit_code == 0) {
    if (platform::Result r = page.finish(); !r.ok()) {
      console.err(messages::cannot_create(page.file_name()));
      console.err_text(r.text + "\n");
      exit_code = 3;
    }
  } else {
    page.abandon();
  }
  console.flush();
  return exit_code;
}
