#include "driver/main_loop.h"

#include <cerrno>
#include <cstdio>

#include "core/version.h"
#include "driver/command_line.h"
#include "driver/console.h"
#include "driver/file_entry.h"
#include "driver/messages.h"
#include "driver/run_options.h"
#include "html/html_page.h"
#include "platform/platform.h"
#include "rename/rename.h"

std::vector<std::string> expand_arguments(const std::vector<std::string>& args) {
  std::vector<std::string> out;
  for (size_t i = 0; i < args.size(); ++i) {
    const std::string& arg = args[i];
    bool option = !arg.empty() && arg[0] == '-';
    bool pattern = arg.find_first_of("*?") != std::string::npos;
    // The template after -f is never a file pattern.
    bool is_template = i > 0 && args[i - 1].size() > 1 && args[i - 1][0] == '-' &&
                       args[i - 1][1] == 'f';
    if (i == 0 || option || !pattern || is_template) {
      out.push_back(arg);
      continue;
    }
    for (std::string& name : platform::expand_wildcard(arg)) out.push_back(std::move(name));
  }
  return out;
}

static void print_banner(const RunOptions& options) {
  error_printf("Pixolan (%s) Ver.%s\n", options.program_name.c_str(), VERSION);
  error_printf("usage: %s [-i|-r|-o|-h] [-v|-V] [-u] [-D[1|2]] [-f format] file...\n",
               options.program_name.c_str());
}

namespace {

// The work on one file argument, inside its directory.
class FileLoop {
 public:
  FileLoop(RunOptions& options, HtmlPage& page) : options_(options), page_(page) {}

  // Returns false when the run must end (the page cannot be created).
  bool handle(const std::string& file_part) {
    entry_.name = file_part;
    if (!fill_file_entry(entry_, options_, stdout)) {
      if (options_.mode == Mode::Info)
        std::printf(messages::NOT_A_PICTURE, file_part.c_str());
      return true;
    }
    bool fits = name_fits_template(entry_, options_);
    switch (options_.mode) {
      case Mode::Rename:
        load_counter(options_);
        if (!fits) {
          advance_counter(options_);
          rename_entry(entry_, options_);
          save_counter(options_);
        }
        break;
      case Mode::Restore:
        if (fits) restore_entry(entry_, options_);
        break;
      case Mode::Html:
        return html_add_picture(page_, entry_, options_);
      default:
        break;
    }
    return true;
  }

 private:
  RunOptions& options_;
  HtmlPage& page_;
  FileEntry entry_;  // reused for every argument
};

}  // namespace

int run_program(const std::vector<std::string>& raw_args) {
  std::vector<std::string> args = expand_arguments(raw_args);
  RunOptions options;
  options.program_name = program_name_of(args.empty() ? std::string() : args[0]);
  options.mode = mode_of_program(options.program_name);

  platform::SavedDirectory start_dir;
  bool have_start_dir = start_dir.save();

  OptionResult result = read_options(args, options);
  if (!result.ok) {
    error_printf("%s", result.message);
    return result.exit_code;
  }

  options.counter = 0;
  options.counter_file_name = options.program_name + ".CNT";
  HtmlPage page;
  if (options.mode == Mode::Html) page.file_name = options.program_name + ".html";

  if (options.mode == Mode::Rename) {
    if (options.verbosity > 0) {
      load_counter(options);
      std::printf("Format: [%s] ", options.name_template.c_str());
      if (!ask_yes_no("use this FORMAT ?")) return 1;
    }
    if (options.make_undo) open_undo_file(options);
  }

  if (args.size() <= 1) {
    print_banner(options);
    return 0;
  }

  FileLoop loop(options, page);
  int exit_code = 0;
  for (const std::string& arg : file_arguments(args)) {
    std::string dir, file;
    split_argument(arg, &dir, &file);
    if (!dir.empty()) {
      // A directory that cannot be entered (or left again) is passed over:
      // looking its file up elsewhere could touch an unrelated file.
      if (!have_start_dir || !platform::change_dir(dir)) {
        if (options.mode == Mode::Info)
          std::printf(messages::NOT_A_PICTURE, file.c_str());
        else
          error_printf("%s: %s\n", dir.c_str(), platform::error_text(errno).c_str());
        continue;
      }
    }
    bool go_on = loop.handle(file);
    if (!dir.empty()) start_dir.restore();
    if (!go_on) {
      exit_code = 3;
      break;
    }
  }

  if (options.undo_stream != nullptr) {
    std::fclose(options.undo_stream);
    options.undo_stream = nullptr;
  }
  html_close(page);
  std::fflush(stdout);
  return exit_code;
}
