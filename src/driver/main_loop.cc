#include "driver/main_loop.h"

#include <cstdio>
#include <map>
#include <memory>
#include <set>

#include "core/console.h"
#include "core/file_entry.h"
#include "core/messages.h"
#include "core/options.h"
#include "core/usage.h"
#include "core/version.h"
#include "driver/command_line.h"
#include "driver/identify_file.h"
#include "driver/picture_directory.h"
#include "html/html_page.h"
#include "platform/input_file.h"
#include "platform/platform.h"
#include "rename/counter_file.h"
#include "rename/rename.h"
#include "rename/template_expand.h"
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

// The directories of the file words, in the words' order. The directory
// of the words worked now stays open until a word of another directory
// comes; a directory met again later is opened again (its counter file
// read again), its template answer kept. A directory that cannot be
// opened is said once, with the system's reason.
class DirectoryWalk {
 public:
  // `say_failures`: a directory that cannot be opened is said on standard
  // error (Info mode reports its words as no pictures instead).
  DirectoryWalk(Console& console, bool say_failures)
      : console_(console), say_failures_(say_failures) {}

  // The directory of a word's directory part ("" for the start
  // directory), or null when it cannot be opened.
  PictureDirectory* enter(const std::string& path) {
    if (current_ && current_->path() == path) return current_.get();
    std::unique_ptr<platform::Directory> files;
    if (platform::Result r = platform::open_directory(path, &files); !r.ok()) {
      if (say_failures_ && failed_.insert(path).second)
        console_.err(messages::name_error(shown(path), r.text));
      return nullptr;
    }
    // Another spelling of the directory worked now ("sub", "./sub").
    if (current_ && files->id() == current_->id()) return current_.get();
    leave();
    current_ = std::make_unique<PictureDirectory>(path, std::move(files));
    if (auto it = answers_.find(current_->id()); it != answers_.end())
      current_->template_answer = it->second;
    return current_.get();
  }

 private:
  static std::string shown(const std::string& path) { return path.empty() ? "." : path; }

  void leave() {
    if (current_ && current_->template_answer)
      answers_[current_->id()] = *current_->template_answer;
    current_.reset();
  }

  Console& console_;
  bool say_failures_;
  std::unique_ptr<PictureDirectory> current_;
  std::map<platform::DirectoryId, bool> answers_;  // template answers, kept across openings
  std::set<std::string> failed_;                   // directories said not to open
};

// The work on the file arguments, one at a time, each in its directory.
class FileLoop {
 public:
  FileLoop(const Options& options, Console& console, UndoFile& undo, HtmlPage& page,
           std::string confirmed_template)
      : options_(options),
        console_(console),
        undo_(undo),
        page_(page),
        confirmed_template_(std::move(confirmed_template)) {}

  // Returns false when the run must end (the page cannot be written).
  bool handle(PictureDirectory* dir, const std::string& file_part) {
    if (options_.mode == Mode::Info) {
      report_.clear();
      platform::Result open_error;
      if (dir != nullptr && fill_file_entry(entry_, dir->files(), file_part, options_, &report_,
                                            buffer_, &open_error)) {
        console_.out(report_);
        return true;
      }
      console_.out(messages::not_a_picture(file_part));
      return true;
    }
    if (dir == nullptr) return true;
    platform::Result open_error;
    if (!fill_file_entry(entry_, dir->files(), file_part, options_, nullptr, buffer_,
                         &open_error)) {
      // A file that is there but cannot be read (no permission, locked by
      // another program) is said, with the system's reason; missing files,
      // directories and devices are passed over as files of no picture.
      if (!open_error.ok() && say_if_gone(*dir)) return true;
      if (platform::is_unreadable_error(open_error))
        console_.err(messages::name_error(file_part, open_error.text));
      return true;
    }
    CounterFile& counter = dir->counter(options_);
    bool fits = counter.fits(entry_, options_);
    switch (options_.mode) {
      case Mode::Rename:
        if (!fits && confirmed_here(*dir, counter)) rename(*dir, counter);
        break;
      case Mode::Restore:
        if (fits) restore_entry(dir->files(), entry_, console_);
        break;
      case Mode::Html:
        if (platform::Result r = page_.add(dir->shared_files(), entry_); !r.ok()) {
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
  // A directory removed or made unreadable since it was opened: its words
  // are said with the system's reason. True when it was.
  bool say_if_gone(PictureDirectory& dir) {
    platform::Result r = dir.files().usable();
    if (!r.ok()) console_.err(messages::name_error(dir.shown_name(), r.text));
    return !r.ok();
  }

  // With -v or -V, a directory whose counter file brings a template other
  // than the one confirmed at the start asks for it once, before its first
  // rename; a "no" passes over that directory's pictures.
  bool confirmed_here(PictureDirectory& dir, const CounterFile& counter) {
    if (options_.verbosity == 0 || counter.name_template() == confirmed_template_) return true;
    if (!dir.template_answer)
      dir.template_answer = confirm_template(counter.name_template(), console_);
    return *dir.template_answer;
  }

  void rename(PictureDirectory& dir, CounterFile& counter) {
    int count = counter.next();
    std::string new_name =
        new_name_for(entry_, counter.name_template(), count, options_.name_encoding);
    // The count is stored before the rename it numbers: a run cut short
    // between the two skips a number, never gives one out twice.
    if (platform::Result r = counter.save(); !r.ok() && counter.first_save_failure())
      console_.err(messages::name_error(counter.file_name(), r.text));
    RenameResult result = rename_entry(dir.files(), entry_, new_name, options_, console_, &undo_);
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
};

}  // namespace

int run_program(ArgumentList args) {
  Options options;
  options.name_encoding = platform::name_encoding();
  expand_arguments(args, options.name_encoding);
  options.program_name = platform::program_name_of(
      platform::program_path(args.empty() ? std::string() : std::string(args[0])),
      options.name_encoding);
  options.mode = mode_of_program(options.program_name);
  // Only the character set follows the locale: UTF-8 terminals get the
  // program's texts as UTF-8; anything else gets the Shift-JIS bytes.
  StreamStyle out_style{options.name_encoding, platform::is_terminal(stdout)};
  StreamStyle err_style{options.name_encoding, platform::is_terminal(stderr)};
  Console console(stdout, stderr, out_style, err_style);

  OptionResult result = read_options(args, options);
  if (result.action == OptionAction::Help) {
    console.out(Report().text(usage_text(options.program_name)));
    return 0;
  }
  if (result.action == OptionAction::Version) {
    console.out(Report()
                    .text("Pixolan (")
                    .bytes(options.program_name)
                    .text(") Ver.")
                    .text(VERSION)
                    .text("\n"));
    return 0;
  }
  if (!result.ok) {
    console.err_text(result.message);
    return result.exit_code;
  }
  options.counter_file_name = options.program_name + ".CNT";
  options.page_file_name = options.program_name + ".html";

  // The directory the run started in: the undo file's, and the one whose
  // counter file gives the template confirmed at the start.
  std::unique_ptr<platform::Directory> opened_start;
  platform::Result start_opened = platform::open_directory("", &opened_start);
  std::shared_ptr<platform::Directory> start_dir = std::move(opened_start);

  std::string confirmed_template;
  UndoFile undo;
  if (options.mode == Mode::Rename) {
    if (start_dir) {
      CounterFile here;
      here.load(*start_dir, options);
      confirmed_template = here.name_template();
    } else {
      confirmed_template = options.template_from_file ? DEFAULT_TEMPLATE : options.name_template;
    }
    if (options.verbosity > 0 && !confirm_template(confirmed_template, console)) return 1;
    if (options.make_undo) {
      // Without its record no picture is renamed: with -f %n the undo file
      // is the only place that keeps the old names.
      platform::Result r = start_dir ? undo.create(start_dir, platform::now()) : start_opened;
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

  HtmlPage page(options.page_file_name, options.program_name);
  FileLoop loop(options, console, undo, page, confirmed_template);
  DirectoryWalk walk(console, options.mode != Mode::Info);
  start_dir.reset();  // the walk opens the start directory again for its words
  int exit_code = 0;
  bool stop = false;
  for_each_file_argument(args, [&](std::string_view word) {
    if (stop) return;
    std::string dir, file;
    platform::split_path(word, options.name_encoding, &dir, &file);
    if (!loop.handle(walk.enter(dir), file)) {
      exit_code = 3;
      stop = true;
    }
  });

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
