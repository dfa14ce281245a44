// The undo file: a script that gives every picture renamed in the run its
// old name back, written in the directory the run started in and named
// after the time the run started. Its lines are data for the system's
// shell, never code, whatever bytes the names hold:
//
// - POSIX: "UYYYYMMDDhhmmss.sh", run as "sh DIR/U....sh". A header that
//   changes into the script's own directory and defines r(), then one
//   "r 'NEW' 'OLD'" line per rename, each path single-quoted ("'" as
//   "'\''"), so that any byte of a name, a newline included, stays a byte.
// - Windows: "UYYYYMMDDhhmmss.BAT", run by cmd.exe. The "rem" line of the
//   run's time, lines that change into the file's directory, turn delayed
//   expansion off and switch the console to the names' code page, then one
//   'ren "NEW PATH" "OLD NAME"' line per rename with every "%" doubled,
//   and a last line that switches the code page back.
//
// Paths are relative to the undo file's directory where the picture's
// argument was relative, otherwise full paths. Every write goes to the
// system at once and is checked.
#pragma once

#include <cstdint>
#include <ctime>
#include <memory>
#include <string>
#include <string_view>

#include "platform/platform.h"

// The directory part an undo line gives a picture, as seen from the
// directory the run started in: `word_dir`, the directory part of the
// picture's argument as split_path gives it ("" for none), where it names
// the same directory from there, otherwise `full_dir`, the directory's full
// path (a Windows drive's current directory: "C:a.png").
std::string undo_directory(std::string_view word_dir, std::string_view full_dir,
                           platform::PathSyntax syntax);

class UndoFile {
 public:
  UndoFile() = default;
  ~UndoFile() { close(); }
  UndoFile(const UndoFile&) = delete;
  UndoFile& operator=(const UndoFile&) = delete;

  // Creates the file in `dir` (the directory the run started in) with its
  // header: a shell script for the POSIX syntax, a batch file for Windows,
  // whose names are in `code_page` (the system's ANSI code page; 0: none to switch to). A
  // file of an earlier run started in the same second is never replaced:
  // the name of the next free second is taken instead.
  platform::Result create(std::shared_ptr<platform::Directory> dir, std::time_t started,
                          platform::PathSyntax syntax, unsigned code_page = 0);

  // Writes the line that renames `dir`/`new_name` back to `old_name`
  // (`dir` from undo_directory(); "" for the undo file's directory). It is
  // written before the rename it records, so that no rename happens
  // without its line.
  platform::Result add(std::string_view dir, std::string_view new_name, std::string_view old_name);

  // Takes the last line back, for a rename that failed after it.
  platform::Result take_back();

  // Writes the batch file's last line and closes the file.
  platform::Result close();
  bool is_open() const { return file_ && file_->is_open(); }
  const std::string& name() const { return name_; }

 private:
  std::shared_ptr<platform::Directory> dir_;
  std::unique_ptr<platform::OutputFile> file_;
  std::string name_;
  platform::PathSyntax syntax_ = platform::PathSyntax::Posix;
  bool switch_back_ = false;  // the batch file switched the code page
  uint64_t before_last_ = 0;  // the file's size before its last line
};
