// The counter file of a picture directory (Options::counter_file_name,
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

#include "core/file_entry.h"
#include "core/options.h"
#include "platform/platform.h"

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

// The counter file of a directory, read once when the run first
// works there and kept in memory; every save writes it from that copy, in
// place when only the digits of the count change, else by a rewrite.
// Loading removes the temporary files that killed runs left behind.
class CounterFile {
 public:
  // Reads the file (or, when a rewrite that went by way of a ".old" backup
  // was cut short and left only the backup, that backup). Without -f the
  // last template line gives the template and counter, without one the
  // built-in template; with -f the line of that template gives the counter.
  // The file is `dir`'s, which must outlive the use of the CounterFile.
  void load(platform::Directory& dir, const Options& options);

  const std::string& name_template() const { return template_; }
  int counter() const { return counter_; }

  // Whether the entry's name already fits a template: in Rename and Html
  // mode any template of the file, in Restore mode the -f template and
  // then the file's last template; the default template (after -f in
  // Restore mode) when there is no file. A fitting template sets the
  // entry's base name to the old base name embedded in the name (the last
  // fit wins); a name that fits none keeps, when there is a counter file,
  // its text up to its first "." as the base name.
  bool fits(FileEntry& entry, const Options& options) const;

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

 private:
  // The file's content with the template's line at its end and the count.
  std::string render() const;
  // Writes out[first, last) over the same bytes of the file; no value when
  // the file cannot be written in place and must be rewritten.
  std::optional<platform::Result> write_in_place(const std::string& out, size_t first, size_t last);
  platform::Result rewrite(std::string out);

  platform::Directory* dir_ = nullptr;
  std::string file_name_;
  std::string source_;   // the file the lines came from; empty when none
  std::string content_;  // its bytes
  bool readable_ = false;
  platform::Result read_error_;
  bool save_error_reported_ = false;
  std::string template_;
  int counter_ = 0;
  // Open for in-place writes from the first one in the directory until a
  // rewrite replaces the file or the run leaves the directory.
  std::unique_ptr<platform::OutputFile> in_place_;
};
