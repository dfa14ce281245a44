#include "rename/counter_file.h"

#include <chrono>
#include <cerrno>
#include <climits>
#include <cstdio>
#include <fstream>

#include "platform/platform.h"
#include "rename/rename.h"
#include "rename/template_expand.h"
#include "rename/template_match.h"

namespace {

// Reads `path` line by line; `line` comes without its "\n", `ended` tells
// whether it had one. The callback returns false to stop. False when the
// file cannot be opened or read.
template <typename Callback>
bool for_each_line(const std::string& path, Callback callback) {
  std::ifstream in(path, std::ios::binary);
  if (!in.is_open()) return false;
  std::string line;
  while (std::getline(in, line)) {
    bool ended = !in.eof();
    if (!callback(line, ended)) return true;
  }
  return !in.bad();
}

// The file the counter lines are read from: the counter file or, when a
// rewrite that went by way of a ".old" backup was cut short and left only
// the backup, that backup. Empty when there is neither.
std::string counter_source(const RunOptions& options) {
  const std::string& name = options.counter_file_name;
  if (platform::file_status(name).exists) return name;
  std::string backup = name + ".old";
  if (platform::file_status(backup).regular) return backup;
  return {};
}

std::string_view without_cr(std::string_view line) {
  if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
  return line;
}

// Creates a new file beside `base` for writing, under a name no other file
// has. Empty name (and errno set) on failure.
std::FILE* create_temporary(const std::string& base, std::string* temp_name) {
  unsigned long long seed = static_cast<unsigned long long>(
      std::chrono::steady_clock::now().time_since_epoch().count());
  for (int attempt = 0; attempt < 100; ++attempt) {
    char suffix[40];
    std::snprintf(suffix, sizeof suffix, ".tmp%06llx", (seed + attempt * 7919ULL) & 0xffffffULL);
    *temp_name = base + suffix;
    if (std::FILE* f = std::fopen(temp_name->c_str(), "wbx")) return f;
    if (errno != EEXIST) break;
  }
  temp_name->clear();
  return nullptr;
}

bool write_bytes(std::FILE* f, std::string_view bytes) {
  return std::fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size();
}

std::string counter_digits(int counter) {
  char buf[24];
  std::snprintf(buf, sizeof buf, "%06d", counter);
  return buf;
}

}  // namespace

CounterLine parse_counter_line(std::string_view line) {
  CounterLine parsed;
  size_t comment = line.find("//");
  if (comment != std::string_view::npos) {
    parsed.has_comment = true;
    parsed.comment = without_cr(line.substr(comment));
    line = line.substr(0, comment);
  }
  size_t open = line.find('"');
  if (open == std::string_view::npos) return parsed;
  size_t close = line.find('"', open + 1);
  if (close == std::string_view::npos) return parsed;
  parsed.has_template = true;
  parsed.name_template = line.substr(open + 1, close - open - 1);
  size_t digit = line.find_first_of("0123456789", close + 1);
  if (digit == std::string_view::npos) return parsed;
  long long value = 0;
  for (size_t i = digit; i < line.size() && line[i] >= '0' && line[i] <= '9'; ++i)
    value = value >= INT_MAX ? INT_MAX : value * 10 + (line[i] - '0');
  parsed.counter = value >= INT_MAX ? INT_MAX : static_cast<int>(value);
  return parsed;
}

int load_counter(RunOptions& options) {
  options.counter = 0;
  std::string source = counter_source(options);
  bool found = false;
  bool read = !source.empty() && for_each_line(source, [&](const std::string& text, bool) {
    CounterLine line = parse_counter_line(text);
    if (!line.has_template) return true;
    if (options.template_from_file) {
      // The last template line decides; an empty template is none.
      if (line.name_template.empty()) return true;
      options.name_template = line.name_template;
      options.counter = line.counter;
      found = true;
      return true;
    }
    if (line.name_template != options.name_template) return true;
    options.counter = line.counter;
    return false;
  });
  // Without a template line (or without the file) the built-in template is
  // used, never one left over from another directory.
  if (options.template_from_file && (!read || !found)) options.name_template = DEFAULT_TEMPLATE;
  return options.counter;
}

int save_counter(const RunOptions& options) {
  const std::string& target = options.counter_file_name;
  std::string source = counter_source(options);
  std::string temp_name;
  std::FILE* out = create_temporary(target, &temp_name);
  if (out == nullptr) return SAVE_CANNOT_WRITE;

  bool ok = true;
  std::string run_line = "\"" + options.name_template + "\"\t";
  if (source.empty()) {
    run_line += counter_digits(options.counter) + "\r\n";
    ok = write_bytes(out, run_line);
  } else {
    std::string kept_comment;
    bool have_comment = false;
    bool open_line = false;  // the last line copied had no line end
    bool open_line_cr = false;  // ... and ends in CR
    bool read = for_each_line(source, [&](const std::string& text, bool ended) {
      CounterLine line = parse_counter_line(text);
      if (line.has_template && line.name_template == options.name_template) {
        if (line.has_comment) {
          kept_comment = line.comment;
          have_comment = true;
        }
        return true;
      }
      ok = ok && write_bytes(out, text) && (!ended || write_bytes(out, "\n"));
      open_line = !ended;
      open_line_cr = !text.empty() && text.back() == '\r';
      return ok;
    });
    if (!read) {
      std::fclose(out);
      platform::remove_file(temp_name);
      return SAVE_CANNOT_READ;
    }
    // Text copied without a line end keeps its own line.
    if (ok && open_line) ok = write_bytes(out, open_line_cr ? "\n" : "\r\n");
    run_line += "\"-\"\t" + counter_digits(options.counter) + "\t";
    if (have_comment) run_line += kept_comment;
    run_line += "\r\n";
    ok = ok && write_bytes(out, run_line);
  }
  ok = (std::fclose(out) == 0) && ok;
  if (!ok || !platform::rename_replace(temp_name, target)) {
    platform::remove_file(temp_name);
    return SAVE_CANNOT_WRITE;
  }
  // Everything the backup of a cut-short rewrite held is in the new file.
  if (source != target) platform::remove_file(source);
  return SAVE_OK;
}

bool name_fits_template(FileEntry& entry, const RunOptions& options) {
  bool restore_with_f = options.mode == Mode::Restore && !options.template_from_file;
  std::string source = counter_source(options);
  bool fits = false;
  std::string last_template;
  bool have_last = false;
  bool read = !source.empty() && for_each_line(source, [&](const std::string& text, bool) {
    CounterLine line = parse_counter_line(text);
    if (!line.has_template || line.name_template == "%b.%e") return true;
    if (options.mode == Mode::Rename || options.mode == Mode::Html) {
      fits = match_template(entry, line.name_template, options.mode);
      return !fits;
    }
    last_template = line.name_template;
    have_last = true;
    return true;
  });
  if (!read) {
    // No counter file: the -f template (Restore mode), then the built-in one.
    if (restore_with_f && match_template(entry, options.name_template, options.mode)) return true;
    return match_template(entry, DEFAULT_TEMPLATE, options.mode);
  }
  if (restore_with_f) fits = match_template(entry, options.name_template, options.mode);
  if (options.mode == Mode::Restore && !fits && have_last)
    fits = match_template(entry, last_template, options.mode);
  if (!fits) {
    // A name that was not made by a template keeps everything up to its
    // first "." as the base name.
    std::string_view name(entry.name);
    size_t cut = name.find_last_of("/\\");
    if (cut != std::string_view::npos) name.remove_prefix(cut + 1);
    entry.base_name = name.substr(0, name.find('.'));
  }
  return fits;
}
