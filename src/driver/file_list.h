// The names of a file list (--files-from): separated by LF, or by NUL
// with -0, read one at a time as the run goes and each worked as soon as
// it has come, so that a list piped from another program is worked while
// it is written and never held whole.
#pragma once

#include <cstdio>
#include <string>

#include "platform/paths.h"
#include "platform/platform.h"

class FileList {
 public:
  // `separator` is '\n' or '\0'. Under the Windows rule a CR before LF is
  // dropped. The stream is read, never closed.
  FileList(std::FILE* stream, char separator, platform::PathSyntax syntax)
      : stream_(stream), separator_(separator), syntax_(syntax) {}

  // The next name, as it stands in the list (it may be empty); false at
  // the end of the list or when it cannot be read further (error()).
  bool next(std::string* name);

  // Why the list ended early: a read error, or a list that begins with a
  // UTF-16 byte-order mark (names must be bytes of the system's code page).
  const platform::Result& error() const { return error_; }
  // The position of the last name: 1 for the first.
  size_t number() const { return number_; }

 private:
  std::FILE* stream_;
  char separator_;
  platform::PathSyntax syntax_;
  bool started_ = false;
  bool ended_ = false;
  size_t number_ = 0;
  platform::Result error_;
};

// The message for a list that begins with a UTF-16 byte-order mark.
inline constexpr char UTF16_LIST[] =
    "a UTF-16 list; write the names as bytes of the system's code page";
