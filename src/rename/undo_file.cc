#include "rename/undo_file.h"

#include <cerrno>
#include <cstdio>

namespace {

using platform::PathSyntax;

// The shell script's header after its "#" line of the time: it works from
// the script's own directory, and r() renames NEW back to OLD unless OLD
// is taken (also by a dangling symbolic link), saying so on standard error.
const char SHELL_HEAD[] =
    "case $0 in */*) cd -- \"${0%/*}\" || exit 1;; esac\n"
    "r() { if [ -e \"$2\" ] || [ -h \"$2\" ]; then printf 'not restored, %s exists\\n' \"$2\" >&2; "
    "else mv -- \"$1\" \"$2\" || printf 'not restored: %s\\n' \"$1\" >&2; fi; }\n";

// The batch file's lines after the "rem" line and the empty one: it works
// from its own directory and leaves "!" alone.
const char BATCH_HEAD[] =
    "@cd /d \"%~dp0\"\r\n"
    "@setlocal disabledelayedexpansion\r\n";
// cmd.exe reads a batch file in the console's code page (the OEM one) while
// names are in the ANSI one: the file notes the console's code page (the
// last word of chcp's answer, "850." or "932"), switches to the names' and
// back at its end. Without a console chcp fails, silently.
const char BATCH_NOTE_CODE_PAGE[] =
    "@for /f \"tokens=*\" %%a in ('chcp') do @for %%b in (%%a) do @set \"undo_cp=%%~nb\"\r\n";
const char BATCH_TAIL[] = "@if defined undo_cp chcp %undo_cp% >nul 2>&1\r\n";

// A word for sh: single-quoted, each "'" closed, escaped and reopened.
std::string shell_quoted(std::string_view text) {
  std::string out = "'";
  for (char c : text) {
    if (c == '\'')
      out += "'\\''";
    else
      out += c;
  }
  return out + "'";
}

// A word for cmd.exe: double-quoted (no Windows name holds a '"'), which
// keeps "&", "|", "<", ">", "^" and blanks; "%" doubled, since a batch file
// expands variables inside quotes too.
std::string batch_quoted(std::string_view text) {
  std::string out = "\"";
  for (char c : text) {
    if (c == '%')
      out += "%%";
    else
      out += c;
  }
  return out + "\"";
}

// `name` in directory `dir` ("" for the current one), with the system's
// separator.
std::string joined(std::string_view dir, std::string_view name, PathSyntax syntax) {
  if (dir.empty()) return std::string(name);
  std::string path(dir);
  // Only a root ("/", "C:/", "C:\\") ends in a separator: split_path cuts
  // the one before the file part, and a Windows path may end in a
  // Shift-JIS character whose second byte is 0x5C.
  bool root = path == "/" || (platform::drive_length(path) == 2 && path.size() == 3 &&
                              (path[2] == '/' || path[2] == '\\'));
  if (!root) path += '/';
  path.append(name);
  if (syntax == PathSyntax::Windows)
    for (char& c : path)
      if (c == '/') c = '\\';  // never a second byte of a double-byte character
  return path;
}

}  // namespace

std::string undo_directory(std::string_view word_dir, std::string_view full_dir,
                           PathSyntax syntax) {
  // "C:" and "C:dir" lead from the current directory of drive C, which the
  // batch file may find elsewhere.
  bool drive_relative = syntax == PathSyntax::Windows && platform::drive_length(word_dir) == 2 &&
                        (word_dir.size() == 2 || (word_dir[2] != '/' && word_dir[2] != '\\'));
  return std::string(drive_relative ? full_dir : word_dir);
}

platform::Result UndoFile::create(std::shared_ptr<platform::Directory> dir, std::time_t when,
                                  PathSyntax syntax, unsigned code_page) {
  dir_ = std::move(dir);
  platform::Result r = platform::failure(EEXIST);
  syntax_ = syntax;
  switch_back_ = false;
  const char* extension = syntax == PathSyntax::Posix ? "sh" : "BAT";
  for (int attempt = 0; attempt < 60; ++attempt, ++when) {
    std::tm t{};
    if (!platform::to_local(when, &t)) return platform::failure(EINVAL);
    char name[96];
    std::snprintf(name, sizeof name, "U%04d%02d%02d%02d%02d%02d.%s", t.tm_year + 1900, t.tm_mon + 1,
                  t.tm_mday, t.tm_hour, t.tm_min, t.tm_sec, extension);
    r = dir_->create_new(name, &file_);
    if (!r.ok()) {
      if (platform::is_exists_error(r)) continue;
      return r;
    }
    name_ = name;
    char time[64];
    std::snprintf(time, sizeof time, "%04d/%02d/%02d %02d:%02d:%02d", t.tm_year + 1900,
                  t.tm_mon + 1, t.tm_mday, t.tm_hour, t.tm_min, t.tm_sec);
    std::string header;
    if (syntax == PathSyntax::Posix) {
      header.append("#!/bin/sh\n# ").append(time).append("\n").append(SHELL_HEAD);
    } else {
      header.append("rem ").append(time).append("\r\n\r\n").append(BATCH_HEAD);
      if (code_page != 0) {
        char switch_line[64];
        std::snprintf(switch_line, sizeof switch_line, "@chcp %u >nul 2>&1\r\n", code_page);
        header.append(BATCH_NOTE_CODE_PAGE).append(switch_line);
        switch_back_ = true;
      }
    }
    // One write: the file holds its whole header or is removed.
    r = file_->write(header);
    if (!r.ok()) {
      // A file without its header holds nothing worth keeping.
      file_->close();
      file_.reset();
      dir_->remove_file(name_);
      name_.clear();
    }
    return r;
  }
  return r;
}

platform::Result UndoFile::add(std::string_view dir, std::string_view new_name,
                               std::string_view old_name) {
  std::string line;
  if (syntax_ == PathSyntax::Posix) {
    line = "r " + shell_quoted(joined(dir, new_name, syntax_)) + " " +
           shell_quoted(joined(dir, old_name, syntax_)) + "\n";
  } else {
    // ren takes a path for the file and a bare name for its new name.
    line = "ren " + batch_quoted(joined(dir, new_name, syntax_)) + " " + batch_quoted(old_name) +
           "\r\n";
  }
  if (!is_open()) return platform::failure(EBADF);
  before_last_ = file_->size();
  platform::Result r = file_->write(line);
  // A line cut short by a full disk would rename to its first bytes.
  if (!r.ok()) file_->truncate(before_last_);
  return r;
}

platform::Result UndoFile::take_back() {
  if (!is_open()) return platform::failure(EBADF);
  return file_->truncate(before_last_);
}

platform::Result UndoFile::close() {
  if (!is_open()) return platform::Result::done();
  platform::Result r;
  if (switch_back_) r = file_->write(BATCH_TAIL);
  platform::Result closed = file_->close();
  return r.ok() ? closed : r;
}
