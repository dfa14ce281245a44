/*
 * Builds the --help text by joining message-table entries in a fixed order: the synopsis, the job
 * of the program name, the options, the directive grid, the exit codes and the example. with_mark
 * fills the "{name}" and "{template}" placeholders. directives_text lays out, in fixed columns,
 * each DIRECTIVES row that carries a help message.
 */
#include "core/usage.h"

#include "core/program_names.h"
#include "core/template_directives.h"

namespace {

// `text` with each `mark` replaced by `value`.
std::string with_mark(std::string_view text, std::string_view mark, std::string_view value) {
  std::string out;
  // Each pass copies the text up to the next mark, appends the value and drops the mark. For
  // example, "a{name}b" with value "zz" gives "azzb"; marks are replaced left to right without
  // overlap.
  for (size_t at; (at = text.find(mark)) != std::string_view::npos;) {
    out.append(text.substr(0, at)).append(value);
    text.remove_prefix(at + mark.size());
  }
  return out.append(text);
}

// Spaces up to `width` (never cutting what stands there).
void pad(std::string& line, size_t width) {
  // A line already longer than width is left as it is, so a long help text pushes the next entry
  // right instead of being cut.
  if (line.size() < width) line.resize(width, ' ');
}

// The directives that --help shows, three to a line in columns of 25.
std::string directives_text(Language language) {
  std::string text =
      with_mark(message_text(language, MessageId::HelpDirectives), "{template}", DEFAULT_TEMPLATE);
  std::string line;
  int column = 0;
  for (const Directive& d : DIRECTIVES) {
    if (!d.help) continue;
    // Columns start at 2, 27 and 52. The directive is padded to four characters, so its help text
    // starts at 6, 31 or 56.
    const size_t start = 2 + 25 * column;
    pad(line, start);
    // Every counter-width row is shown as "%4n" rather than by its own letter.
    line += d.gives == Gives::CounterOfDigits ? std::string("%4n") : std::string{'%', d.letter};
    pad(line, start + 4);
    line += message_text(language, *d.help);
    if (++column == 3) {
      text += line + "\n";
      line.clear();
      column = 0;
    }
  }
  // A last row with fewer than three entries, such as the lone "%%", still gets written and ended
  // with a newline.
  if (!line.empty()) text += line + "\n";
  return text;
}

}  // namespace

std::string usage_text(Language language, std::string_view program_name) {
  // The program name picks its job row here; the name itself is still shown exactly as given, so
  // "DIZIV" appears in upper case.
  const ProgramName* program = find_program_name(program_name);
  if (program == nullptr) program = &PROGRAM_NAMES[0];
  auto named = [&](MessageId id) {
    return with_mark(message_text(language, id), "{name}", program_name);
  };
  std::string text = named(MessageId::HelpSynopsis);
  text += named(program->job);
  text += "\n";
  text += named(MessageId::HelpOptions);
  text += "\n";
  text += directives_text(language);
  text += "\n";
  // The exit codes and the example heading go through message_text directly, so no "{name}" is
  // replaced in them.
  text += message_text(language, MessageId::HelpExitCodes);
  text += "\n";
  text += message_text(language, MessageId::HelpExample);
  text += named(program->example);
  return text;
}
