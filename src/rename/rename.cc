#include "rename/rename.h"

#include <cerrno>
#include <climits>
#include <cstdio>

#include "driver/console.h"
#include "driver/messages.h"
#include "platform/platform.h"
#include "rename/template_expand.h"

namespace {

// A new name must be a plain file name of this directory.
bool usable_name(const std::string& name) {
  return !name.empty() && name.find_first_of(std::string_view("/\0", 2)) == std::string::npos;
}

}  // namespace

void advance_counter(RunOptions& options) {
  if (options.counter < INT_MAX) ++options.counter;
}

int rename_entry(FileEntry& entry, const RunOptions& options) {
  std::string new_name = expand_template(
      options.name_template.empty() ? DEFAULT_TEMPLATE : options.name_template, entry,
      options.counter);
  if (entry.status == 0) {
    size_t dot = new_name.rfind('.');
    new_name.insert(dot == std::string::npos ? new_name.size() : dot, BAD_MARKER);
  }
  std::printf("[%s]->[%s] ", entry.name.c_str(), new_name.c_str());

  if (platform::entry_exists(new_name)) {
    error_printf(messages::NAME_EXISTS, new_name.c_str());
  } else {
    if (options.verbosity >= 2 && !ask_yes_no("Rename ?")) return 1;
    bool renamed = false;
    int err = EINVAL;  // a name with a directory part or a NUL byte
    if (usable_name(new_name)) {
      renamed = platform::rename_no_replace(entry.name, new_name);
      err = errno;
    }
    if (renamed) {
      if (options.undo_stream != nullptr) {
        std::fprintf(options.undo_stream, "ren %s %s\r\n", new_name.c_str(), entry.name.c_str());
        std::fflush(options.undo_stream);
      }
    } else if (err == EEXIST) {  // the name was taken after the check
      error_printf(messages::NAME_EXISTS, new_name.c_str());
    } else {
      error_printf("errno: %d %s\n", err, platform::error_text(err).c_str());
    }
  }
  // Without a prompt nothing else ends the line begun above.
  if (options.verbosity < 2) error_printf("\n");
  return 0;
}

int restore_entry(FileEntry& entry, const RunOptions&) {
  std::string target = entry.base_name + "." + entry.extension;
  std::printf("[%s]->[%s]\n", entry.name.c_str(), target.c_str());
  if (platform::entry_exists(target)) {
    error_printf(messages::NAME_EXISTS, target.c_str());
    return 0;
  }
  if (!platform::rename_no_replace(entry.name, target)) {
    int err = errno;
    if (err == EEXIST)
      error_printf(messages::NAME_EXISTS, target.c_str());
    else
      std::printf("errno: %d [%s]\n", err, platform::error_text(err).c_str());
  }
  return 0;
}
