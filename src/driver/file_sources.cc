#include "driver/file_sources.h"

#include <cerrno>
#include <memory>
#include <new>

#include "core/messages.h"
#include "driver/file_list.h"
#include "driver/tree_walk.h"
#include "platform/platform.h"
#include "rename/reserved_names.h"

namespace {

// The longest name of one directory entry the systems allow (bytes on
// POSIX systems, characters on Windows): a longer one is said as too long
// rather than missing.
constexpr size_t MAX_ENTRY_NAME = 255;

}  // namespace

int open_file_list(const Options& options, Console& console, std::FILE** list) {
  *list = nullptr;
  if (!options.has_file_list) return 0;
  if (options.file_list == "-") {
    // The list takes standard input: the keys of the prompts come from
    // the terminal, and a run that would ask has none to ask on.
    if (options.mode == Mode::Rename && options.verbosity != Verbosity::Quiet &&
        !platform::has_terminal()) {
      console.err_text(console.text(MessageId::NoTerminalForPrompts));
      return 3;
    }
    console.read_keys_from(platform::KeySource::Terminal);
  }
  if (platform::Result r = platform::open_list(options.file_list, list); !r.ok()) {
    console.err(messages::name_error(options.file_list, r.text));
    return 3;
  }
  return 0;
}

bool FileSources::file(const std::string& dir, const std::string& name, const std::string& word) {
  progress_.update(++done_, std::nullopt, dir);
  ScriptOutput& script = job_.script();
  ++script.counts().files;
  // A file that needs more memory than there is fails alone.
  try {
    PictureDirectory* at = walk_.enter(dir);
    if (at == nullptr && !script.unreadable(word, walk_.failure())) return false;
    return job_.picture(at, name, word);
  } catch (const std::bad_alloc&) {
    platform::Result none = platform::failure(ENOMEM);
    if (!script.json()) console_.err(messages::name_error(word, none.text));
    failed_ = true;
    return script.unreadable(word, none);
  }
}

bool FileSources::passed_over(const std::string& word, const platform::Result& why,
                              const std::string& said_as) {
  ScriptOutput& script = job_.script();
  ++script.counts().files;
  if (!script.json())
    console_.err(messages::name_error(said_as.empty() ? word : said_as, why.text));
  return script.unreadable(word, why);
}

bool FileSources::walk(const std::string& root, const std::string& pattern) {
  const platform::PathSyntax syntax = platform::path_syntax();
  const platform::Encoding encoding = options_.name_encoding;
  TreeWalk::NameTest take;
  // The wildcard matches as it does on the command line.
  if (!pattern.empty()) {
    take = [&pattern, syntax, encoding](std::string_view name) {
      return syntax == platform::PathSyntax::Windows
                 ? platform::wildcard_match(pattern, name, encoding)
                 : platform::wildcard_match(pattern, name);
    };
  }
  TreeWalk tree(
      root, take,
      [this, syntax](std::string_view name) {
        return is_reserved_name(name, options_.counter_file_name, options_.page_file_name, syntax);
      },
      console_);
  std::string dir, name;
  bool going = true;
  while (going && tree.next(&dir, &name)) going = file(dir, name, join_path(dir, name));
  failed_ |= tree.failed();
  return going;
}

bool FileSources::name(const std::string& word, bool from_list) {
  const platform::PathSyntax syntax = platform::path_syntax();
  std::string dir, file_name;
  if (options_.recursive) {
    if (!from_list && word.find_first_of("*?") != std::string::npos) {
      platform::split_path(word, syntax, options_.name_encoding, &dir, &file_name);
      return walk(dir == "." || dir == "./" ? std::string() : dir, file_name);
    }
    std::unique_ptr<platform::Directory> opened;
    if (platform::open_directory(word, &opened).ok())
      return walk(word == "." || word == "./" ? std::string() : word, "");
  }
  platform::split_path(word, syntax, options_.name_encoding, &dir, &file_name);
  if (from_list) {
    // A name of a list is said when it names nothing: the list was made
    // by a program, and a name missing from it is worth a word.
    PictureDirectory* here = walk_.enter(dir);
    if (here != nullptr && !here->files().exists(file_name)) {
      int error = file_name.size() > MAX_ENTRY_NAME ? ENAMETOOLONG : ENOENT;
      failed_ = true;
      return passed_over(word, platform::failure(error));
    }
  }
  return file(dir, file_name, word);
}

bool FileSources::words(const std::vector<std::string_view>& words) {
  for (std::string_view word : words)
    if (!name(std::string(word), false)) return false;
  return true;
}

int FileSources::list(std::FILE* stream) {
  FileList names(stream, options_.list_separator, platform::path_syntax());
  const std::string label = options_.file_list == "-"
                                ? std::string(console_.text(MessageId::ListOnStandardInput))
                                : options_.file_list;
  std::string entry;
  while (names.next(&entry)) {
    if (entry.empty() || entry.find('\0') != std::string::npos) {
      std::string where = label + ":" + std::to_string(names.number());
      platform::Result bad{EINVAL,
                           std::string(console_.text(entry.empty() ? MessageId::ListEmptyName
                                                                   : MessageId::ListNameWithNul))};
      failed_ = true;
      // With --json the object names the place in the list.
      if (!passed_over(job_.script().json() ? where : entry, bad, where)) return 0;
      continue;
    }
    if (!name(entry, true)) return 0;
  }
  if (!names.error().ok()) {
    console_.err(messages::name_error(label, names.error().text));
    return 3;
  }
  return 0;
}
