#include "core/console.h"

#include <algorithm>

#include "core/sjis_text.h"
#include "platform/platform.h"

std::string escape_controls(std::string_view bytes) {
  std::string out;
  out.reserve(bytes.size());
  for (char ch : bytes) {
    unsigned char c = static_cast<unsigned char>(ch);
    if ((c >= 0x20 && c != 0x7F) || c == '\t') {
      out += ch;
    } else if (c == '\n') {
      out += "\\n";
    } else if (c == '\r') {
      out += "\\r";
    } else {
      char hex[8];
      std::snprintf(hex, sizeof hex, "\\x%02x", c);
      out += hex;
    }
  }
  return out;
}

void Console::write(std::FILE* stream, const StreamStyle& style, const Report& report) {
  for (size_t i = 0; i < report.piece_count(); ++i) {
    ReportPiece p = report.piece(i);
    std::string converted;
    std::string_view data = p.data;
    bool ascii = std::all_of(data.begin(), data.end(),
                             [](char c) { return static_cast<unsigned char>(c) < 0x80; });
    if (p.kind == PieceKind::Text && style.encoding == platform::Encoding::Utf8 && !ascii) {
      converted = sjis_to_utf8(data);
      data = converted;
    } else if (p.kind == PieceKind::Bytes && style.escape_controls) {
      converted = escape_controls(data);
      data = converted;
    }
    // Escaped and converted first; a Windows console then shows the
    // characters whatever its code page.
    platform::write_text(
        stream, p.kind == PieceKind::Text ? platform::TextKind::Own : platform::TextKind::Bytes,
        data);
  }
}

void Console::err(const Report& report) {
  std::fflush(out_);
  write(err_, err_style_, report);
  std::fflush(err_);
}

bool Console::ask_yes_no(std::string_view prompt) {
  err(Report().text(prompt).text(": Yes/[No]:"));
  int key = platform::read_key();
  if (key < 0) {
    err_text("\n");
    return false;
  }
  char echo[2] = {static_cast<char>(key), '\n'};
  err(Report().bytes(echo, 1).text(std::string_view(echo + 1, 1)));
  return key == 'Y' || key == 'y';
}

void Console::flush() {
  std::fflush(out_);
  std::fflush(err_);
}
