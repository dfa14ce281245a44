// One object of the JSON Lines output (--json): fields appended in order,
// ended by a line feed. Text is written as UTF-8 with the escapes JSON
// requires; a text field whose bytes are not valid UTF-8 is written as
// "<key>_bytes" holding the bytes in base64, so that no byte is lost or
// guessed.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "core/report.h"

// Whether `bytes` is well-formed UTF-8 (no overlong forms, surrogates or
// code points past U+10FFFF).
bool is_valid_utf8(std::string_view bytes);
// The standard base64 text of `bytes`, with "=" padding.
std::string base64(std::string_view bytes);

class JsonLine {
 public:
  JsonLine() { clear(); }
  // Bytes from a file, a name or the system: "key": "..." or, when they
  // are not valid UTF-8 (on Windows: no text of the active code page, which
  // they are converted from), "key_bytes": "<base64>".
  JsonLine& bytes(std::string_view key, std::string_view value);
  // The program's own text, which is always valid UTF-8.
  JsonLine& text(std::string_view key, std::string_view value);
  // A message made of the program's own Shift-JIS text (written as UTF-8)
  // and names' bytes, without its line end; "key_bytes" holding the bytes
  // of the whole message as written, when a name's bytes are not UTF-8.
  JsonLine& message(std::string_view key, const Report& report);
  JsonLine& number(std::string_view key, int64_t value);
  JsonLine& null(std::string_view key);
  // A nested object under `key`; ended by end_object().
  JsonLine& begin_object(std::string_view key);
  JsonLine& end_object();
  // Closes the top object and ends the line; the text stays until clear().
  const std::string& finish();
  void clear();

 private:
  void key(std::string_view name, std::string_view suffix = {});
  void append_string(std::string_view utf8);

  std::string line_;
  std::string converted_;  // a text field as UTF-8, from one field to the next
  bool first_ = true;      // no field yet in the innermost open object
};
