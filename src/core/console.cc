#include "core/console.h"

#include "platform/platform.h"

void Console::write(std::FILE* stream, const Report& report) {
  for (size_t i = 0; i < report.piece_count(); ++i) {
    ReportPiece p = report.piece(i);
    platform::write_text(stream, p.kind == PieceKind::Text ? platform::TextKind::Own : platform::TextKind::Bytes,
                         p.data);
  }
}

void Console::err(const Report& report) {
  std::fflush(out_);
  write(err_, report);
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
