#include "core/console.h"

#include <algorithm>

#include "core/sjis_text.h"
#include "platform/platform.h"

namespace {

void append_hex(std::string* out, unsigned char c) {
  static const char digits[] = "0123456789abcdef";
  *out += "\\x";
  *out += digits[c >> 4];
  *out += digits[c & 0xF];
}

// The length of the valid UTF-8 character at text[pos] (no overlong form,
// no surrogate, nothing above U+10FFFF), or 0.
size_t utf8_length(std::string_view text, size_t pos) {
  auto byte = [&](size_t i) {
    return pos + i < text.size() ? static_cast<unsigned char>(text[pos + i]) : 0;
  };
  unsigned char c = byte(0);
  size_t n;
  unsigned char low = 0x80, high = 0xBF;  // the range of the second byte
  if (c < 0x80) return 1;
  if (c >= 0xC2 && c <= 0xDF) {
    n = 2;
  } else if (c >= 0xE0 && c <= 0xEF) {
    n = 3;
    if (c == 0xE0) low = 0xA0;
    if (c == 0xED) high = 0x9F;
  } else if (c >= 0xF0 && c <= 0xF4) {
    n = 4;
    if (c == 0xF0) low = 0x90;
    if (c == 0xF4) high = 0x8F;
  } else {
    return 0;
  }
  if (byte(1) < low || byte(1) > high) return 0;
  for (size_t i = 2; i < n; ++i)
    if ((byte(i) & 0xC0) != 0x80) return 0;
  return n;
}

// The length of the valid Shift-JIS character at text[pos]: one byte for
// ASCII and half-width katakana (0xA1-0xDF), two for a lead byte and its
// second byte; 0 for anything else.
size_t sjis_length(std::string_view text, size_t pos) {
  unsigned char c = static_cast<unsigned char>(text[pos]);
  if (c < 0x80 || (c >= 0xA1 && c <= 0xDF)) return 1;
  bool lead = (c >= 0x81 && c <= 0x9F) || (c >= 0xE0 && c <= 0xFC);
  if (!lead || pos + 1 >= text.size()) return 0;
  unsigned char second = static_cast<unsigned char>(text[pos + 1]);
  return second >= 0x40 && second <= 0xFC && second != 0x7F ? 2 : 0;
}

// The length of the character at text[pos] that a terminal of `encoding`
// shows as it is, or 0 when its bytes are to be escaped.
size_t shown_length(std::string_view text, size_t pos, platform::Encoding encoding) {
  unsigned char c = static_cast<unsigned char>(text[pos]);
  if (c < 0x80) return (c >= 0x20 && c != 0x7F) || c == '\t' ? 1 : 0;
  switch (encoding) {
    case platform::Encoding::Utf8: {
      size_t n = utf8_length(text, pos);
      // C2 80-C2 9F: the C1 controls U+0080-U+009F.
      bool c1 = n == 2 && c == 0xC2 && static_cast<unsigned char>(text[pos + 1]) <= 0x9F;
      return c1 ? 0 : n;
    }
    case platform::Encoding::ShiftJis: return sjis_length(text, pos);
    default: return platform::char_length(text, pos, encoding);
  }
}

}  // namespace

void append_escaped(std::string_view bytes, platform::Encoding encoding, std::string* out) {
  for (size_t pos = 0; pos < bytes.size();) {
    if (size_t n = shown_length(bytes, pos, encoding); n > 0) {
      out->append(bytes, pos, n);
      pos += n;
      continue;
    }
    unsigned char c = static_cast<unsigned char>(bytes[pos]);
    if (c == '\n') {
      *out += "\\n";
    } else if (c == '\r') {
      *out += "\\r";
    } else {
      // A C1 character is escaped byte by byte, like an invalid byte.
      size_t n =
          encoding == platform::Encoding::Utf8 ? std::max<size_t>(1, utf8_length(bytes, pos)) : 1;
      for (size_t i = 0; i < n; ++i) append_hex(out, static_cast<unsigned char>(bytes[pos + i]));
      pos += n;
      continue;
    }
    ++pos;
  }
}

std::string escape_controls(std::string_view bytes, platform::Encoding encoding) {
  std::string out;
  out.reserve(bytes.size());
  append_escaped(bytes, encoding, &out);
  return out;
}

Console::Console(std::FILE* out, std::FILE* err, StreamStyle out_style, StreamStyle err_style,
                 Language language)
    : out_(out),
      err_(err),
      json_(out),
      out_style_(out_style),
      err_style_(err_style),
      language_(language) {
  out_style_.joined = !platform::converts_kinds(out);
  err_style_.joined = !platform::converts_kinds(err);
}

size_t Console::write(std::FILE* stream, const StreamStyle& style, const Report& report) {
  size_t written = 0;
  // Each piece as the stream shows it: own text converted to UTF-8 for a
  // UTF-8 stream, bytes escaped on a terminal. Escaped and converted first;
  // a Windows console then shows the characters whatever its code page.
  line_.clear();
  for (size_t i = 0; i < report.piece_count(); ++i) {
    ReportPiece p = report.piece(i);
    size_t begin = style.joined ? line_.size() : 0;
    if (!style.joined) line_.clear();
    bool ascii = std::all_of(p.data.begin(), p.data.end(),
                             [](char c) { return static_cast<unsigned char>(c) < 0x80; });
    if (p.kind == PieceKind::Text && style.encoding == platform::Encoding::Utf8 && !ascii) {
      append_sjis_as_utf8(p.data, &line_);
    } else if (p.kind == PieceKind::Bytes && style.escape_controls) {
      append_escaped(p.data, style.encoding, &line_);
    } else {
      line_.append(p.data);
    }
    if (!style.joined) {
      platform::write_text(
          stream, p.kind == PieceKind::Text ? platform::TextKind::Own : platform::TextKind::Bytes,
          std::string_view(line_).substr(begin));
    }
    written += line_.size() - begin;
  }
  if (style.joined) platform::write_text(stream, platform::TextKind::Bytes, line_);
  return written;
}

void Console::err(const Report& report) {
  if (status_width_ != 0) clear_status();
  std::fflush(out_);
  write(err_, err_style_, report);
  std::fflush(err_);
}

bool Console::ask_yes_no(MessageId prompt) {
  err(Report().text(text(prompt)).text(text(MessageId::YesNo)));
  int key = platform::read_key(keys_);
  if (key < 0) {
    err_text("\n");
    return false;
  }
  char echo[2] = {static_cast<char>(key), '\n'};
  err(Report().bytes(echo, 1).text(std::string_view(echo + 1, 1)));
  return key == 'Y' || key == 'y';
}

void Console::status(const Report& line) {
  std::fflush(out_);
  std::string blank = "\r";
  size_t old_width = status_width_;
  status_width_ = 0;
  if (old_width != 0) blank.append(old_width, ' ').append("\r");
  write(err_, err_style_, Report().text(blank));
  status_width_ = write(err_, err_style_, line);
  if (status_width_ == 0) status_width_ = 1;
  std::fflush(err_);
}

void Console::clear_status() {
  if (status_width_ == 0) return;
  std::string blank = "\r" + std::string(status_width_, ' ') + "\r";
  status_width_ = 0;
  std::fflush(out_);
  write(err_, err_style_, Report().text(blank));
  std::fflush(err_);
}
void Console::keep_out_for_json() {
  out_ = err_;
  out_style_ = err_style_;
}

bool Console::out_json(std::string_view line) { return platform::write_bytes(json_, line); }

void Console::flush() {
  std::fflush(json_);
  std::fflush(out_);
  std::fflush(err_);
}
