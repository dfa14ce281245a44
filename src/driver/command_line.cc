#include "driver/command_line.h"

#include <algorithm>
#include <strings.h>

#include "driver/messages.h"

std::string program_name_of(const std::string& argv0) {
  size_t slash = argv0.find_last_of("/\\");
  std::string name = slash == std::string::npos ? argv0 : argv0.substr(slash + 1);
  size_t dot = name.rfind('.');
  if (dot != std::string::npos) name.resize(dot);
  return name;
}

Mode mode_of_program(const std::string& program_name) {
  const char* n = program_name.c_str();
  if (strcasecmp(n, "zarizo") == 0) return Mode::Info;
  if (strcasecmp(n, "diziv") == 0) return Mode::Rename;
  if (strcasecmp(n, "zuveve") == 0) return Mode::Html;
  return Mode::None;
}

static OptionResult fail(int code, const char* message) {
  return OptionResult{false, code, message};
}

OptionResult read_options(const std::vector<std::string>& args, RunOptions& options) {
  options.name_template.clear();
  options.template_from_file = true;
  int templates = 0;
  bool started_as_rename = strcasecmp(options.program_name.c_str(), "diziv") == 0;

  for (size_t i = 1; i < args.size(); ++i) {
    const std::string& arg = args[i];
    if (arg.empty() || arg[0] != '-') continue;
    char letter = arg.size() > 1 ? arg[1] : '\0';
    switch (letter) {
      case 'D': {
        char level = arg.size() > 2 ? arg[2] : '\0';
        options.date_source = level == '1' ? 1 : level == '2' ? 2 : 0;
        break;
      }
      case 'V': options.verbosity = 2; break;
      case 'v': options.verbosity = 1; break;
      case 'f':
        // The template is the next argument; without one the command line
        // is incomplete.
        if (i + 1 >= args.size()) return fail(3, messages::UNKNOWN_OPTION);
        options.name_template = args[++i];
        options.template_from_file = false;
        ++templates;
        break;
      case 'h':
        if (options.mode == Mode::None) options.mode = Mode::Html;
        break;
      case 'i':
        if (options.mode == Mode::None) options.mode = Mode::Info;
        break;
      case 'o':
        if (options.mode == Mode::None || options.mode == Mode::Rename)
          options.mode = Mode::Restore;
        break;
      case 'r':
        if (started_as_rename)
          options.mode = Mode::Restore;
        else if (options.mode == Mode::None)
          options.mode = Mode::Rename;
        break;
      case 'u': options.make_undo = true; break;
      default: return fail(3, messages::UNKNOWN_OPTION);
    }
  }
  if (options.mode == Mode::None) options.mode = Mode::Info;

  // The template is checked in every mode.
  if (templates > 1) return fail(0, messages::TOO_MANY_FORMATS);
  if (templates == 1) {
    std::string& t = options.name_template;
    if (t.size() < 3 || t.compare(t.size() - 3, 3, ".%e") != 0) t += ".%e";
    if (t.size() > MAX_TEMPLATE_LENGTH) return fail(3, messages::BAD_FORMAT);
    if (t.find_first_of("\\/:;*?\"<>|") != std::string::npos)
      return fail(3, messages::BAD_FORMAT);
    // A template that only repeats the old name would match every name.
    if (t == "%b.%e") return fail(3, messages::BAD_FORMAT);
  }
  return OptionResult{};
}

std::vector<std::string> file_arguments(const std::vector<std::string>& args) {
  std::vector<std::string> files;
  for (size_t i = 1; i < args.size(); ++i) {
    const std::string& arg = args[i];
    if (!arg.empty() && arg[0] == '-') {
      if (arg.size() > 1 && arg[1] == 'f') ++i;  // its template
      continue;
    }
    files.push_back(arg);
  }
  return files;
}

void split_argument(const std::string& arg, std::string* dir, std::string* file) {
  size_t cut = arg.find_last_of("/\\");
  if (cut == std::string::npos) {
    dir->clear();
    *file = arg;
    return;
  }
  *dir = cut == 0 ? "/" : arg.substr(0, cut);
  std::replace(dir->begin(), dir->end(), '\\', '/');
  *file = arg.substr(cut + 1);
}
