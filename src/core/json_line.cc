/*
 * Builds one JSON object per line for the machine-readable output. clear must come first: it
 * writes the opening brace and resets first_. key writes the separating comma and the quoted name,
 * and the setters append values. begin_object and end_object nest, and finish closes the line. A
 * value that cannot be shown as valid UTF-8 goes out as base64 under its name with "_bytes"
 * appended.
 */
#include "core/json_line.h"

#include "core/sjis_text.h"
#include "platform/platform.h"

// n counts the continuation bytes and cp gathers the code point, so that overlong forms,
// surrogates and values above U+10FFFF are refused.
bool is_valid_utf8(std::string_view s) {
  size_t i = 0;
  while (i < s.size()) {
    unsigned char c = static_cast<unsigned char>(s[i]);
    if (c < 0x80) {
      ++i;
      continue;
    }
    size_t n;
    uint32_t cp;
    if (c >= 0xC2 && c <= 0xDF) {
      n = 1;
      cp = c & 0x1F;
    } else if (c >= 0xE0 && c <= 0xEF) {
      n = 2;
      cp = c & 0x0F;
    } else if (c >= 0xF0 && c <= 0xF4) {
      n = 3;
      cp = c & 0x07;
    } else {
      return false;
    }
    // The lead byte needs n bytes after it: for "\xE5\x86" at the end, size - i is 2, not above n
    // = 2, so the text is invalid.
    if (s.size() - i <= n) return false;
    for (size_t k = 1; k <= n; ++k) {
      unsigned char t = static_cast<unsigned char>(s[i + k]);
      if ((t & 0xC0) != 0x80) return false;
      cp = (cp << 6) | (t & 0x3F);
    }
    if ((n == 2 && cp < 0x800) || (n == 3 && (cp < 0x10000 || cp > 0x10FFFF)) ||
        (cp >= 0xD800 && cp <= 0xDFFF))
      return false;
    i += n + 1;
  }
  return true;
}

// Standard base64 with '=' padding: every 3 bytes become 4 digits, and the reserve is exact.
std::string base64(std::string_view bytes) {
  static constexpr char DIGITS[] =
      "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
  std::string out;
  out.reserve((bytes.size() + 2) / 3 * 4);
  size_t i = 0;
  for (; i + 3 <= bytes.size(); i += 3) {
    uint32_t v = static_cast<uint32_t>(static_cast<unsigned char>(bytes[i])) << 16 |
                 static_cast<uint32_t>(static_cast<unsigned char>(bytes[i + 1])) << 8 |
                 static_cast<unsigned char>(bytes[i + 2]);
    out += DIGITS[v >> 18];
    out += DIGITS[(v >> 12) & 63];
    out += DIGITS[(v >> 6) & 63];
    out += DIGITS[v & 63];
  }
  // A 1-byte tail gives two digits and "==", and a 2-byte tail gives three digits and "=". For
  // example, "a" (0x61) gives "YQ==".
  size_t rest = bytes.size() - i;
  if (rest > 0) {
    uint32_t v = static_cast<uint32_t>(static_cast<unsigned char>(bytes[i])) << 16;
    if (rest == 2) v |= static_cast<uint32_t>(static_cast<unsigned char>(bytes[i + 1])) << 8;
    out += DIGITS[v >> 18];
    out += DIGITS[(v >> 12) & 63];
    out += rest == 2 ? DIGITS[(v >> 6) & 63] : '=';
    out += '=';
  }
  return out;
}

void JsonLine::clear() {
  line_.clear();
  line_ += '{';
  first_ = true;
}

// suffix lets bytes and message write "name_bytes". Name and suffix are copied as they are, so
// they must need no JSON escaping.
void JsonLine::key(std::string_view name, std::string_view suffix) {
  if (!first_) line_ += ',';
  first_ = false;
  line_ += '"';
  line_.append(name);
  line_.append(suffix);
  line_ += "\":";
}

void JsonLine::append_string(std::string_view utf8) {
  static constexpr char HEX[] = "0123456789abcdef";
  line_ += '"';
  for (size_t i = 0; i < utf8.size(); ++i) {
    char ch = utf8[i];
    unsigned char c = static_cast<unsigned char>(ch);
    // The C1 controls (U+0080-U+009F) escaped too: a terminal may take one
    // for the start of a control sequence.
    if (c == 0xC2 && i + 1 < utf8.size() && static_cast<unsigned char>(utf8[i + 1]) < 0xA0) {
      unsigned char low = static_cast<unsigned char>(utf8[++i]);
      line_ += "\\u00";
      line_ += HEX[low >> 4];
      line_ += HEX[low & 15];
      continue;
    }
    switch (c) {
      case '"': line_ += "\\\""; break;
      case '\\': line_ += "\\\\"; break;
      case '\n': line_ += "\\n"; break;
      case '\r': line_ += "\\r"; break;
      case '\t': line_ += "\\t"; break;
      default:
        if (c < 0x20 || c == 0x7F) {
          line_ += "\\u00";
          line_ += HEX[c >> 4];
          line_ += HEX[c & 15];
        } else {
          line_ += ch;
        }
    }
  }
  line_ += '"';
}

JsonLine& JsonLine::bytes(std::string_view name, std::string_view value) {
  // converted_ is a reused buffer. Both the platform conversion and the UTF-8 check must succeed
  // for the value to go out as text.
  if (platform::text_as_utf8(value, &converted_) && is_valid_utf8(converted_))
    return text(name, converted_);
  key(name, "_bytes");
  line_ += '"';
  line_ += base64(value);
  line_ += '"';
  return *this;
}

JsonLine& JsonLine::message(std::string_view name, const Report& report) {
  std::string utf8;
  bool valid = true;
  // Own text converts from Shift-JIS and byte pieces by the platform. One failing piece makes the
  // whole report fall back to base64 of report.joined(), so the field is all text or all bytes.
  for (size_t i = 0; i < report.piece_count() && valid; ++i) {
    ReportPiece p = report.piece(i);
    if (p.kind == PieceKind::Text)
      append_sjis_as_utf8(p.data, &utf8);
    else if (platform::text_as_utf8(p.data, &converted_) && is_valid_utf8(converted_))
      utf8.append(converted_);
    else
      valid = false;
  }
  // Trailing line ends are dropped in both forms.
  auto without_line_end = [](std::string_view s) {
    while (!s.empty() && s.back() == '\n') s.remove_suffix(1);
    return s;
  };
  if (valid) return text(name, without_line_end(utf8));
  key(name, "_bytes");
  line_ += '"';
  line_ += base64(without_line_end(report.joined()));
  line_ += '"';
  return *this;
}

JsonLine& JsonLine::text(std::string_view name, std::string_view value) {
  key(name);
  append_string(value);
  return *this;
}

JsonLine& JsonLine::number(std::string_view name, int64_t value) {
  key(name);
  line_ += std::to_string(value);
  return *this;
}

JsonLine& JsonLine::null(std::string_view name) {
  key(name);
  line_ += "null";
  return *this;
}

JsonLine& JsonLine::begin_object(std::string_view name) {
  key(name);
  line_ += '{';
  // The first key inside the nested object gets no comma.
  first_ = true;
  return *this;
}

JsonLine& JsonLine::end_object() {
  line_ += '}';
  // The key after the nested object then gets its comma.
  first_ = false;
  return *this;
}

// Closes the outer object and ends the line. The returned reference shows line_ until the next
// call that changes it.
const std::string& JsonLine::finish() {
  line_ += "}\n";
  return line_;
}
