// The one writer of console output: report lines, messages and prompts.
// Report lines and pairs go to standard output, messages and prompts to
// standard error; standard output is flushed before anything goes to
// standard error, so that a terminal shows both in the order they were made.
#pragma once

#include <cstdio>
#include <string>
#include <string_view>

#include "core/report.h"
#include "platform/paths.h"

// How each stream shows what is written to it.
struct StreamStyle {
  // The program's own texts are kept as Shift-JIS bytes; a UTF-8 stream
  // gets them as UTF-8.
  platform::Encoding encoding = platform::Encoding::ShiftJis;
  // On a terminal, control bytes from files and names are shown escaped,
  // so that a crafted name cannot move the cursor or fake a report line.
  bool escape_controls = false;
};

// Bytes from a file or a name with their control bytes (below 0x20 but
// tab, and 0x7F) written as "\n", "\r" or "\xNN".
std::string escape_controls(std::string_view bytes);

class Console {
 public:
  Console(std::FILE* out, std::FILE* err, StreamStyle out_style = {}, StreamStyle err_style = {})
      : out_(out), err_(err), out_style_(out_style), err_style_(err_style) {}

  void out(const Report& report) { write(out_, out_style_, report); }
  void err(const Report& report);
  // A shorthand for the program's own text.
  void err_text(std::string_view text) { err(Report().text(text)); }

  // Asks "<prompt>: Yes/[No]:" on standard error, reads one key and echoes
  // it; true for Y or y. The end of input is No.
  bool ask_yes_no(std::string_view prompt);

  void flush();

 private:
  static void write(std::FILE* stream, const StreamStyle& style, const Report& report);

  std::FILE* out_;
  std::FILE* err_;
  StreamStyle out_style_;
  StreamStyle err_style_;
};
