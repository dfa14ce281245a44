#include "core/usage.h"

#include <cctype>

#include "core/template_directives.h"

namespace {

enum class Job { Info, Rename, Html };

bool same_name(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i) {
    auto lower = [](char c) { return std::tolower(static_cast<unsigned char>(c)); };
    if (lower(a[i]) != lower(b[i])) return false;
  }
  return true;
}

Job job_of(std::string_view name) {
  if (same_name(name, "diziv")) return Job::Rename;
  if (same_name(name, "zuveve")) return Job::Html;
  return Job::Info;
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
    "  --version    show the version and exit\n";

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
    "3 an option, template or page error.\n";

}  // namespace

std::string usage_text(std::string_view program_name) {
  const std::string name(program_name);
  const Job job = job_of(program_name);
  std::string text =
      "usage: " + name + " [-i|-r|-o|-h] [-v|-V] [-u] [-D|-D1|-D2] [-f TEMPLATE] FILE...\n";
  text += "       " + name + " --help | --version\n";
  switch (job) {
    case Job::Info:
      text +=
          "Reports each picture FILE on one line: its format, size and details,\n"
          "ending in OK when its structure could be followed to its end, else BAD.\n";
      break;
    case Job::Rename:
      text += "Renames each picture FILE by a name template, counting in the file " + name +
              ".CNT\n"
              "of the picture's directory. With -r, gives template-made names their old\n"
              "names back.\n";
      break;
    case Job::Html:
      text += "Writes the index page " + name +
              ".html, one image per picture FILE, in the\n"
              "directory of the first picture.\n";
      break;
  }
  text += "\n";
  text += OPTIONS;
  text += "\n";
  text += directives_text();
  text += "\n";
  text += EXIT_CODES;
  text += "\nExample:\n";
  switch (job) {
    case Job::Info: text += "  " + name + " *.jpg\n"; break;
    case Job::Rename:
      text += "  " + name +
              " -v -f %Y%m%d-%3n *.jpg\n"
              "renames DSC0001.JPG, taken on 5 March 2002, to 20020305-001.JPG.\n";
      break;
    case Job::Html:
      text += "  " + name + " photos/*.jpg\nwrites photos/" + name + ".html.\n";
      break;
  }
  return text;
}
