#include "driver/main_loop.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstdio>
#include <memory>
#include <new>

#include "core/console.h"
#include "core/messages.h"
#include "core/options.h"
#include "core/template_directives.h"
#include "core/usage.h"
#include "core/version.h"
#include "core/version_text.h"
#include "driver/command_line.h"
#include "driver/directory_walk.h"
#include "driver/file_sources.h"
#include "driver/job.h"
#include "driver/progress_line.h"
#include "platform/platform.h"

namespace {

// How many words ahead of the one worked files are opened.
constexpr size_t PREFETCH_AHEAD = 4;

// A JPEG picture is read to its end (its scan is checked), so the whole of
// it is asked for ahead of its turn; of another file, what is read before a
// reader knows it. The extension is a hint for the disk, nothing more.
platform::PrefetchSpan prefetch_span(std::string_view file) {
  size_t dot = file.rfind('.');
  if (dot == std::string_view::npos) return platform::PrefetchSpan::Head;
  std::string_view extension = file.substr(dot + 1);
  auto same = [](std::string_view a, std::string_view b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
             return std::tolower(static_cast<unsigned char>(x)) ==
                    std::tolower(static_cast<unsigned char>(y));
           });
  };
  for (const ExtensionGroup& group : EXTENSION_GROUPS) {
    if (!same(group.words[0], "jpg")) continue;
    for (std::string_view word : group.words)
      if (!word.empty() && same(word, extension)) return platform::PrefetchSpan::Whole;
  }
  return platform::PrefetchSpan::Head;
}

void print_banner(const Options& options, Console& console) {
  Report banner;
  banner.text("Pixolan (").bytes(options.program_name).text(") Ver.").text(VERSION).text("\n");
  messages::append_marked(banner, console.text(MessageId::Banner),
                          {{"{name}", options.program_name}});
  console.err(banner);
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
  // The language of the program's texts, chosen once here.
  Console console(stdout, stderr, out_style, err_style, platform::message_language());

  switch (line.outcome) {
    case Outcome::Help:
      console.out(Report().text(usage_text(console.language(), options.program_name)));
      return 0;
    case Outcome::Version:
      console.out(Report()
                      .text("Pixolan (")
                      .bytes(options.program_name)
                      .text(") Ver.")
                      .text(VERSION)
                      .text("\n")
                      .text(version_details(source_revision())));
      return 0;
    case Outcome::Error: console.err_text(console.text(line.message)); return line.exit_code;
    case Outcome::Run: break;
  }
  // The questions of -v and -V need a terminal when standard output is
  // for a script (with a list on standard input, they read the terminal).
  const bool keys_from_terminal = options.has_file_list && options.file_list == "-"
                                      ? platform::has_terminal()
                                      : platform::is_terminal(stdin);
  if (options.json && options.verbosity != Verbosity::Quiet && !keys_from_terminal) {
    console.err_text("--json: -v and -V ask on a terminal; standard input is none.\n");
    return 3;
  }
  if (options.json) console.keep_out_for_json();
  options.counter_file_name = options.program_name + ".CNT";
  options.page_file_name = options.program_name + ".html";

  // A word that the system's code page of names cannot write is never
  // used: its stand-in in argv may name another file.
  bool unnamed = false;
  for (const platform::UnnamedWord& bad : platform::unnamed_words(args.size())) {
    if (bad.index == 0 || bad.index >= args.size()) continue;
    const char* at = args[bad.index].data();
    auto& words = line.files;
    auto it = std::find_if(words.begin(), words.end(),
                           [&](std::string_view w) { return w.data() == at; });
    if (it == words.end()) continue;
    words.erase(it);
    console.err(messages::name_error(bad.shown, console.text(MessageId::CannotBeNamed)));
    unnamed = true;
  }
  // Expanded before the undo file is made: a "*" never names it. With
  // --recursive a wildcard filters the walk instead.
  const FileNames files(options.recursive ? std::vector<std::string_view>() : line.files,
                        options.name_encoding);
  for (const std::string& shown : files.unnamed())
    console.err(messages::name_error(shown, console.text(MessageId::CannotBeNamed)));
  if (!files.unnamed().empty()) unnamed = true;

  std::FILE* list = nullptr;
  if (int code = open_file_list(options, console, &list); code != 0) return code;
  struct ListCloser {
    std::FILE* list;
    ~ListCloser() {
      if (list != nullptr && list != stdin) std::fclose(list);
    }
  } list_closer{list};

  int exit_code = 0;
  std::unique_ptr<Job> job = start_job(options, console, &exit_code);
  if (!job) return exit_code;
  ScriptOutput& script = job->script();
  for (size_t n = files.unnamed().size(); n > 0; --n) ++script.counts().files;

  if (args.size() <= 1) {
    print_banner(options, console);
    return 0;
  }

  // Each word in its directory, in the words' order, until the job ends
  // the run.
  DirectoryWalk walk(console, true);
  // Never drawn among JSON lines on a terminal.
  const bool json_on_terminal = options.json && platform::is_terminal(stdout);
  ProgressLine progress(
      console, options.progress && platform::is_terminal(stderr) && !json_on_terminal, encoding);
  if (options.recursive || options.has_file_list) {
    FileSources sources(options, console, walk, *job, progress);
    int list_code = 0;
    if (sources.words(options.recursive ? line.files : files.names()) && list != nullptr)
      list_code = sources.list(list);
    progress.finish();
    exit_code = job->finish();
    console.flush();
    if (list_code != 0) return list_code;
    // 2 for the words and names passed over; 3 wins.
    return exit_code == 0 && (unnamed || sources.failed()) ? 2 : exit_code;
  }
  const std::vector<std::string_view>& words = files.names();
  auto split = [&](std::string_view word, std::string* dir, std::string* file) {
    platform::split_path(word, platform::path_syntax(), options.name_encoding, dir, file);
  };
  size_t prefetched = 0;  // the words before this one were prefetched or worked
  for (size_t i = 0; i < words.size(); ++i) {
    std::string_view word = words[i];
    std::string dir, file;
    split(word, &dir, &file);
    progress.update(i + 1, words.size(), dir);
    // A file that needs more memory than there is fails alone.
    try {
      ++script.counts().files;
      PictureDirectory* at = walk.enter(dir);
      if (at == nullptr && !script.unreadable(word, walk.failure())) break;
      // The files up to PREFETCH_AHEAD words on, of the same directory, are
      // opened now, so that a cold disk reads them while this one is worked.
      prefetched = std::max(prefetched, i + 1);
      for (; at != nullptr && prefetched <= i + PREFETCH_AHEAD && prefetched < words.size();
           ++prefetched) {
        std::string ahead_dir, ahead_file;
        split(words[prefetched], &ahead_dir, &ahead_file);
        if (ahead_dir == dir) at->files().prefetch(ahead_file, prefetch_span(ahead_file));
      }
      if (!job->picture(at, file, std::string(word))) break;
    } catch (const std::bad_alloc&) {
      platform::Result none = platform::failure(ENOMEM);
      if (!script.json()) console.err(messages::name_error(word, none.text));
      if (!script.unreadable(word, none)) break;
    }
  }
  progress.finish();
  exit_code = job->finish();
  // 2 for the words passed over; 3 wins.
  if (exit_code == 0 && unnamed) exit_code = 2;
  console.flush();
  return exit_code;
}
