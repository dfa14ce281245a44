// The one writer of console output: report lines, messages and prompts.
// Report lines and pairs go to standard output, messages and prompts to
// standard error; standard output is flushed before anything goes to
// standard error, so that a terminal shows both in the order they were made.
#pragma once

#include <cstdio>
#include <string_view>

#include "core/report.h"

class Console {
 public:
  Console(std::FILE* out, std::FILE* err) : out_(out), err_(err) {}

  void out(const Report& report) { write(out_, report); }
  void err(const Report& report);
  // Shorthands for the program's own text.
  void out_text(std::string_view text) { out(Report().text(text)); }
  void err_text(std::string_view text) { err(Report().text(text)); }

  // Asks "<prompt>: Yes/[No]:" on standard error, reads one key and echoes
  // it; true for Y or y. The end of input is No.
  bool ask_yes_no(std::string_view prompt);

  void flush();

 private:
  void write(std::FILE* stream, const Report& report);

  std::FILE* out_;
  std::FILE* err_;
};
