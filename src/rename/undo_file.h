// The undo file: a batch file of "ren NEW OLD" lines, one per rename of
// the run, named after the time the run started ("UYYYYMMDDhhmmss.BAT")
// and headed by a "rem" line with that time. Every write goes to the
// system at once and is checked.
#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "platform/platform.h"

class UndoFile {
 public:
  // Creates the file in `dir` (the directory the run started in) with its
  // header. A file of an earlier run started in the same second is never
  // replaced: the name of the next free second is taken instead.
  platform::Result create(std::shared_ptr<platform::Directory> dir, std::time_t started);

  // Writes "ren <new> <old>\r\n". It is written before the rename it
  // records, so that no rename happens without its line.
  platform::Result add(std::string_view new_name, std::string_view old_name);

  // Takes the last line back, for a rename that failed after it.
  platform::Result take_back();

  platform::Result close() { return file_ ? file_->close() : platform::Result::done(); }
  bool is_open() const { return file_ && file_->is_open(); }
  const std::string& name() const { return name_; }

 private:
  std::shared_ptr<platform::Directory> dir_;
  std::unique_ptr<platform::OutputFile> file_;
  std::string name_;
  uint64_t before_last_ = 0;  // the file's size before its last line
};
