#include "driver/main_loop.h"

#include <cstdio>
#include <memory>

#include "core/console.h"
#include "core/options.h"
#include "core/usage.h"
#include "core/version.h"
#include "driver/command_line.h"
#include "driver/directory_walk.h"
#include "driver/job.h"
#include "platform/platform.h"

namespace {

void print_banner(const Options& options, Console& console) {
  Report banner;
  banner.text("Pixolan (").bytes(options.program_name).text(") Ver.").text(VERSION).text("\n");
  banner.text("usage: ").bytes(options.program_name);
  banner.text(" [-i|-r|-o|-h] [-v|-V] [-u] [-D[1|2]] [-f format] file...\n");
  console.err(banner);
}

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

  int exit_code = 0;
  std::unique_ptr<Job> job = start_job(options, console, &exit_code);
  if (!job) return exit_code;

  if (args.size() <= 1) {
    print_banner(options, console);
    return 0;
  }

  // Each word in its directory, in the words' order, until the job ends
  // the run.
  DirectoryWalk walk(console, options.mode != Mode::Info);
  bool go_on = true;
  for_each_file_argument(args, [&](std::string_view word) {
    if (!go_on) return;
    std::string dir, file;
    platform::split_path(word, options.name_encoding, &dir, &file);
    go_on = job->picture(walk.enter(dir), file);
  });
  exit_code = job->finish();
  console.flush();
  return exit_code;
}
