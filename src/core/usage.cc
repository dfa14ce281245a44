#include "core/usage.h"

#include "core/program_names.h"
#include "core/template_directives.h"

namespace {

// `text` with each "{name}" replaced by `name`.
std::string with_name(std::string_view text, std::string_view name) {
  static constexpr std::string_view MARK = "{name}";
  std::string out;
  for (size_t at; (at = text.find(MARK)) != std::string_view::npos;) {
    out.append(text.substr(0, at)).append(name);
    text.remove_prefix(at + MARK.size());
  }
  return out.append(text);
}

// The options, the same under every name: any of them may pick another job.
const char OPTIONS[] =
    "Options (letter case matters; they may stand anywhere among the files):\n"
    "  -i           Info: report each file (when the name picks no job)\n"
    "  -r           Rename (when the name picks no job); under diziv: Restore\n"
    "  -o           Restore: give template-made names their old names back\n"
    "  -h           Html: write the index page (when the name picks no job)\n"
    "  -n           a dry run: print what the run would do, change nothing\n"
    "  -f TEMPLATE  rename by TEMPLATE; \".%e\" is added unless it ends so\n"
    "  -v           rename: show the template and ask before starting\n"
    "  -V           rename: as -v, and ask before each rename\n"
    "  -u           rename: write the undo batch file UYYYYMMDDhhmmss.BAT\n"
    "  -D           rename: name by the file's modification time only\n"
    "  -D1          rename: name by the Exif date when there is one\n"
    "  -D2          rename: as -D1, and set the file's time to it (default)\n"
    "  --recursive  walk each directory named (and a wildcard's directory) with\n"
    "               its subdirectories; names are shown as paths from here\n"
    "  --files-from LIST  the names of the file LIST (\"-\": standard input), one\n"
    "               a line, as they are: no wildcard, no option\n"
    "  -0, --null   the list's names end with NUL bytes rather than lines:\n"
    "               find photos -name '*.jpg' -print0 | {name} --files-from - -0\n"
    "  --no-progress  no status line on standard error, a terminal\n"
    "  --json       one JSON object per file on standard output (JSON Lines)\n"
    "  --summary    the run's counts at the end (with --json, a last object)\n"
    "  --help       show this text and exit\n"
    "  --version    show the version and exit\n"
    "  --           the words after it are files, even those starting with \"-\";\n"
    "               where the shell expands wildcards, write \"diziv -- *\" or\n"
    "               \"diziv ./*\" so that a file named like an option stays a file\n";

// Spaces up to `width` (never cutting what stands there).
void pad(std::string& line, size_t width) {
  if (line.size() < width) line.resize(width, ' ');
}

// The directives that --help shows, three to a line in columns of 25.
std::string directives_text() {
  std::string text = std::string("Template directives (default ") + DEFAULT_TEMPLATE + "):\n";
  std::string line;
  int column = 0;
  for (const Directive& d : DIRECTIVES) {
    if (d.help.empty()) continue;
    const size_t start = 2 + 25 * column;
    pad(line, start);
    line += d.gives == Gives::CounterOfDigits ? std::string("%4n") : std::string{'%', d.letter};
    pad(line, start + 4);
    line += d.help;
    if (++column == 3) {
      text += line + "\n";
      line.clear();
      column = 0;
    }
  }
  if (!line.empty()) text += line + "\n";
  return text;
}

const char EXIT_CODES[] =
    "Exit codes: 0 done, 1 the template was declined at the prompt,\n"
    "2 a file or directory could not be read or was not a regular file, or a\n"
    "picture could not be given its new name (each said on standard error),\n"
    "3 an option, template, undo file or page error (3 wins over 2).\n";

}  // namespace

std::string usage_text(std::string_view program_name) {
  const std::string name(program_name);
  const ProgramName* program = find_program_name(program_name);
  if (program == nullptr) program = &PROGRAM_NAMES[0];
  std::string text =
      "usage: " + name + " [-i|-r|-o|-h] [-n] [-v|-V] [-u] [-D[1|2]] [-f TEMPLATE] FILE...\n";
  text += "       " + name + " --help | --version\n";
  text += with_name(program->job, name);
  text += "\n";
  text += with_name(OPTIONS, name);
  text += "\n";
  text += directives_text();
  text += "\n";
  text += EXIT_CODES;
  text += "\nExample:\n";
  text += with_name(program->example, name);
  return text;
}
