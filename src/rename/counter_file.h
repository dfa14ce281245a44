// The counter file of a picture directory (the program's name and ".CNT",
// e.g. diziv.CNT): one line per name template with the last counter value
// given out for it, so that numbering goes on across runs.
//
//   "%D-%b-img%x.%e"	"-"	000012	// the user's comment
//
// A line's template stands between its first two double quotes before any
// "//" comment; its counter is the first run of digits after the closing
// quote. Other lines are kept unchanged. Lines end in CR LF.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "platform/platform.h"
#include "rename/template_match.h"

// What one line of the counter file says.
struct CounterLine {
  bool has_template = false;
  std::string_view name_template;
  int counter = 0;  // saturates at INT_MAX
  bool has_comment = false;
  std::string_view comment;  // from "//" on, without the line end
};

// Reads one line, given without its "\n".
CounterLine parse_counter_line(std::string_view line);

// Where the counter file is and which template it counts.
struct CounterSettings {
  std::string file_name;  // the program's name and ".CNT"
  // The -f template, whose line gives the counter; none: the template and
  // counter come from the file's last template line.
  std::optional<std::string> name_template;
  // The longest template a counter file may hold (the -f limit).
  size_t max_template_length = 1023;
  // A dry run (-n) only reads: the leftovers of killed runs stay.
  bool read_only = false;
};

// The largest counter file that is read: a larger one is refused.
inline constexpr size_t MAX_COUNTER_FILE_SIZE = 1024 * 1024;

// Which templates a name is held against (CounterFile::fits).
struct TemplateChoice {
  // A template tried before the counter file's (a restore's -f template);
  // empty: none.
  std::string_view first;
  // Of the counter file's templates only its last one (restoring), else
  // each in turn until one fits.
  bool last_only = false;
  MatchRule rule = MatchRule::Strict;
};

// The counter file of a directory, read once when the run first
// works there and kept in memory; every save writes it from that copy, in
// place when only the digits of the count change, else by a rewrite.
// Loading removes the temporary files that killed runs left behind.
// A dry run's is read only: it counts in memory and is never saved.
class CounterFile {
 public:
  // Reads the counter file of `dir` (or, when a rewrite that went by way of
  // a ".old" backup was cut short and left only the backup, that backup);
  // `dir` must outlive the use of the CounterFile (and, unless read only,
  // removes the leftovers of killed runs). Without a -f template
  // the last template line gives the template and counter, without one
  // the built-in template; with one, the line of that template gives the
  // counter.
  void load(platform::Directory& dir, const CounterSettings& settings);

  // Under the directory's lock (NumberLock), before a number is taken:
  // reads the file again when it may have changed since this run last
  // read or wrote it, as another run giving out numbers there changes it.
  // Its stamp tells (which file, size, time), unless its time is too
  // recent to tell a change made within the file system's clock tick: then
  // it is read again anyway.
  void refresh();

  // When the lock goes: the file of in-place writes is closed, since an
  // open file keeps other runs on Windows from writing or replacing it.
  void close() { in_place_.reset(); }

  const std::string& name_template() const { return template_; }
  int counter() const { return counter_; }

  // Whether the name already fits a template: `choice.first`, then the
  // file's templates ("%b.%e" never counts), or the built-in template when
  // there is no file; `fitted_template` is the first that fits. The capture is the old base name
  // embedded in the name (the last fitting template's wins); a name that fits none has no capture,
  // and keeps its own base name, up to its last ".".
  TemplateMatch fits(std::string_view name, const TemplateChoice& choice) const;

  // Adds 1 to the counter (it stops at the largest int) and returns it.
  int next();

  // Stores the template and counter: the bytes of the count written in
  // place when nothing else changes and they lie within one page of the
  // file, else the whole file replaced in one step through a temporary
  // file beside it (counter_file.cc says why both are safe). On failure
  // the old file is intact; a file without write bits for anyone is never
  // written.
  platform::Result save();

  // A failed save is reported once per directory: true the first time.
  bool first_save_failure() {
    bool first = !save_error_reported_;
    save_error_reported_ = true;
    return first;
  }
  const std::string& file_name() const { return file_name_; }

  // Why the counter file was refused (a link, not a regular file): the
  // file is then treated as absent, never written, and the directory's
  // pictures are not to be renamed. Done when it was not refused.
  const platform::Result& refusal() const { return refusal_; }

 private:
  // Reads the file (or its backup) and takes the template and counter.
  void read();
  // The file's content with the template's line at its end and the count.
  std::string render() const;
  // Writes out[first, last) over the same bytes of the file; no value when
  // the file cannot be written in place and must be rewritten.
  std::optional<platform::Result> write_in_place(const std::string& out, size_t first, size_t last);
  platform::Result rewrite(std::string out);

  platform::Directory* dir_ = nullptr;
  std::string file_name_;
  CounterSettings settings_;
  platform::FileStamp stamp_;  // when last read or written
  std::string source_;         // the file the lines came from; empty when none
  std::string content_;        // its bytes
  bool readable_ = false;
  platform::Result read_error_;
  platform::Result refusal_;
  bool save_error_reported_ = false;
  std::string template_;
  int counter_ = 0;
  // Open for in-place writes from the first one under a lock until the
  // lock goes (close()) or a rewrite replaces the file.
  std::unique_ptr<platform::OutputFile> in_place_;
};
