#include "driver/command_line.h"

#include "core/messages.h"
#include "platform/platform.h"

namespace {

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

Mode mode_of_program(const std::string& program_name) {
  if (same_letters(program_name, "zarizo")) return Mode::Info;
  if (same_letters(program_name, "diziv")) return Mode::Rename;
  if (same_letters(program_name, "zuveve")) return Mode::Html;
  return Mode::None;
}

static OptionResult fail(int code, const char* message) {
  return OptionResult{false, code, message};
}

OptionResult read_options(const ArgumentList& args, Options& options) {
  options.name_template.clear();
  options.template_from_file = true;
  int templates = 0;
  bool started_as_rename = same_letters(options.program_name, "diziv");

  for (size_t i = 1; i < args.size(); ++i) {
    std::string_view arg = args[i];
    if (arg.empty() || arg[0] != '-') continue;
    char letter = arg.size() > 1 ? arg[1] : '\0';
    if (arg == "--help" || arg == "--version") {
      OptionResult r;
      r.ok = false;
      r.action = arg == "--help" ? OptionAction::Help : OptionAction::Version;
      return r;
    }
    switch (letter) {
      case 'D': {
        char level = arg.size() > 2 ? arg[2] : '\0';
        options.date_source = level == '1'   ? DateSource::ExifForName
                              : level == '2' ? DateSource::ExifForNameAndTime
                                             : DateSource::FileTime;
        break;
      }
      case 'V': options.verbosity = Verbosity::ConfirmEach; break;
      case 'v': options.verbosity = Verbosity::ConfirmTemplate; break;
      case 'f':
        // The template is the next argument; without one the command line
        // is incomplete.
        if (i + 1 >= args.size()) return fail(3, messages::UNKNOWN_OPTION.c_str());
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
      default: return fail(3, messages::UNKNOWN_OPTION.c_str());
    }
  }
  if (options.mode == Mode::None) options.mode = Mode::Info;

  // The template is checked in every mode.
  if (templates > 1) return fail(0, messages::TOO_MANY_FORMATS.c_str());
  if (templates == 1) {
    std::string& t = options.name_template;
    if (t.size() < 3 || t.compare(t.size() - 3, 3, ".%e") != 0) t += ".%e";
    if (t.size() > MAX_TEMPLATE_LENGTH) return fail(3, messages::BAD_FORMAT.c_str());
    if (t.find_first_of("\\/:;*?\"<>|") != std::string::npos)
      return fail(3, messages::BAD_FORMAT.c_str());
    // A template that only repeats the old name would match every name.
    if (t == "%b.%e") return fail(3, messages::BAD_FORMAT.c_str());
  }
  return OptionResult{};
}

std::vector<std::string> file_arguments(const ArgumentList& args) {
  std::vector<std::string> files;
  for_each_file_argument(args, [&](std::string_view arg) { files.emplace_back(arg); });
  return files;
}

namespace {

// Whether args[i] is a file argument with a wildcard.
bool is_pattern(const ArgumentList& args, size_t i) {
  std::string_view arg = args[i];
  bool option = !arg.empty() && arg[0] == '-';
  bool pattern = arg.find_first_of("*?") != std::string_view::npos;
  // The template after -f is never a file pattern.
  bool is_template =
      i > 0 && args[i - 1].size() > 1 && args[i - 1][0] == '-' && args[i - 1][1] == 'f';
  return i > 0 && !option && pattern && !is_template;
}

}  // namespace

void expand_arguments(ArgumentList& args, platform::Encoding encoding) {
  size_t first = 0;
  while (first < args.size() && !is_pattern(args, first)) ++first;
  if (first == args.size()) return;
  std::vector<std::string> out;
  out.reserve(args.size());
  for (size_t i = 0; i < args.size(); ++i) {
    if (!is_pattern(args, i)) {
      out.emplace_back(args[i]);
      continue;
    }
    for (std::string& name : platform::expand_wildcard(std::string(args[i]), encoding))
      out.push_back(std::move(name));
  }
  args = ArgumentList(std::move(out));
}
