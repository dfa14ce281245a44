// The one writer of console output: report lines, messages and prompts.
// Report lines and pairs go to standard output, messages and prompts to
// standard error; standard output is flushed before anything goes to
// standard error, so that a terminal shows both in the order they were made.
#pragma once

#include <cstdio>
#include <string>
#include <string_view>

#include "core/message_table.h"
#include "core/report.h"
#include "platform/paths.h"
#include "platform/platform.h"

// How each stream shows what is written to it.
struct StreamStyle {
  // The program's own texts are kept as Shift-JIS bytes; a UTF-8 stream
  // gets them as UTF-8.
  platform::Encoding encoding = platform::Encoding::ShiftJis;
  // On a terminal, control bytes from files and names are shown escaped,
  // so that a crafted name cannot move the cursor or fake a report line.
  bool escape_controls = false;
  // Set by the console: the stream takes own text and bytes alike.
  bool joined = false;
};

// Bytes from a file or a name as a terminal of `encoding` may show them:
// control characters written as "\n", "\r" or "\xNN" — C0 (below 0x20 but
// tab), DEL (0x7F) and, in UTF-8, the C1 characters U+0080-U+009F, one
// "\xNN" per byte — and so is every byte that is no part of a valid
// character of the encoding (UTF-8 or Shift-JIS), as a lone 0x9B that some
// terminals read as a control sequence introducer. The single-byte and other
// double-byte code pages of Windows keep their high bytes, which the
// console converts as characters.
std::string escape_controls(std::string_view bytes, platform::Encoding encoding);
// The same, appended to `out`.
void append_escaped(std::string_view bytes, platform::Encoding encoding, std::string* out);

class Console {
 public:
  // `language`: that of the program's own texts, chosen once at start.
  Console(std::FILE* out, std::FILE* err, StreamStyle out_style = {}, StreamStyle err_style = {},
          Language language = Language::Japanese);

  Language language() const { return language_; }
  // The message `id` in the run's language.
  std::string_view text(MessageId id) const { return message_text(language_, id); }

  void out(const Report& report) {
    // Standard output on the terminal of the status line shares its row.
    if (status_width_ != 0 && out_style_.escape_controls) clear_status();
    write(out_, out_style_, report);
  }
  void err(const Report& report);
  // A shorthand for the program's own text.
  void err_text(std::string_view text) { err(Report().text(text)); }

  // Asks "<prompt>: Yes/[No]:" on standard error, reads one key and echoes
  // it; true for Y or y. The end of input is No.
  bool ask_yes_no(MessageId prompt);

  // --json: standard output keeps the JSON lines alone; what out() writes
  // from now on goes to standard error, as that stream shows it.
  void keep_out_for_json();
  // One JSON line on standard output, as its bytes, flushed; false when
  // standard output could not take it.
  bool out_json(std::string_view line);

  void flush();

  // Prompts read their keys from `source` (the terminal when standard
  // input carries a file list).
  void read_keys_from(platform::KeySource source) { keys_ = source; }

  // The status line of a long run on standard error, a terminal: drawn
  // without a line end in place of the one before it, and cleared before
  // anything else goes to standard error (prompts included) and, when
  // standard output is a terminal too, before each report line.
  void status(const Report& line);
  void clear_status();

 private:
  // A report is written as one piece, from `line_`, where the stream takes
  // its kinds alike (StreamStyle::joined); otherwise piece by piece.
  // Returns the bytes written.
  size_t write(std::FILE* stream, const StreamStyle& style, const Report& report);

  std::FILE* out_;
  std::FILE* err_;
  std::FILE* json_;  // standard output
  StreamStyle out_style_;
  StreamStyle err_style_;
  Language language_;
  platform::KeySource keys_ = platform::KeySource::StandardInput;
  size_t status_width_ = 0;  // bytes of the status line shown; 0: none
  std::string line_;         // kept from line to line, so that it is allocated once
};
