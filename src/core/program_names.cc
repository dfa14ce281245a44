#include "core/program_names.h"

namespace {

// ASCII letters only: the names are ASCII, and a locale must not change
// which bytes of another name compare equal.
bool same_letters(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i) {
    unsigned char x = static_cast<unsigned char>(a[i]), y = static_cast<unsigned char>(b[i]);
    if (x >= 'A' && x <= 'Z') x = static_cast<unsigned char>(x + 32);
    if (y >= 'A' && y <= 'Z') y = static_cast<unsigned char>(y + 32);
    if (x != y) return false;
  }
  return true;
}

}  // namespace

const ProgramName* find_program_name(std::string_view name) {
  for (const ProgramName& program : PROGRAM_NAMES)
    if (same_letters(name, program.name)) return &program;
  return nullptr;
}

Mode mode_of_program(std::string_view name) {
  const ProgramName* program = find_program_name(name);
  return program ? program->mode : Mode::None;
}
