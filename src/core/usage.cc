#include "core/usage.h"

#include "core/program_names.h"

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
    "  -f TEMPLATE  rename by TEMPLATE; \".%e\" is added unless it ends so\n"
    "  -v           rename: show the template and ask before starting\n"
    "  -V           rename: as -v, and ask before each rename\n"
    "  -u           rename: write the undo batch file UYYYYMMDDhhmmss.BAT\n"
    "  -D           rename: name by the file's modification time only\n"
    "  -D1          rename: name by the Exif date when there is one\n"
    "  -D2          rename: as -D1, and set the file's time to it (default)\n"
    "  --help       show this text and exit\n"
    "  --version    show the version and exit\n"
    "  --           the words after it are files, even those starting with \"-\";\n"
    "               where the shell expands wildcards, write \"diziv -- *\" or\n"
    "               \"diziv ./*\" so that a file named like an option stays a file\n";

const char DIRECTIVES[] =
    "Template directives (default %D-%b-img%x.%e):\n"
    "  %b  old base name        %e  extension            %D  date as %Y%m%d\n"
    "  %Y  year, 4 digits       %y  year, 2 digits       %m  month 01-12\n"
    "  %d  day 01-31            %H  hour 00-23           %h  hour 01-12\n"
    "  %M  minute 00-59         %S  second 00-59         %p  AM or PM\n"
    "  %j  day of year 001-366  %w  weekday 0-6, Sun 0   %U  week, Sunday first\n"
    "  %W  week, Monday first   %K  month name           %k  month, 3 letters\n"
    "  %L  weekday name         %l  weekday, 3 letters   %x  width x height\n"
    "  %X  width X height       %n  counter, 6 digits    %4n counter, 4 digits\n"
    "  %%  a percent sign\n";

const char EXIT_CODES[] =
    "Exit codes: 0 done, 1 the template was declined at the prompt,\n"
    "3 an option, template or page error.\n";

}  // namespace

std::string usage_text(std::string_view program_name) {
  const std::string name(program_name);
  const ProgramName* program = find_program_name(program_name);
  if (program == nullptr) program = &PROGRAM_NAMES[0];
  std::string text =
      "usage: " + name + " [-i|-r|-o|-h] [-v|-V] [-u] [-D|-D1|-D2] [-f TEMPLATE] FILE...\n";
  text += "       " + name + " --help | --version\n";
  text += with_name(program->job, name);
  text += "\n";
  text += OPTIONS;
  text += "\n";
  text += DIRECTIVES;
  text += "\n";
  text += EXIT_CODES;
  text += "\nExample:\n";
  text += with_name(program->example, name);
  return text;
}
