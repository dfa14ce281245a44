// The command line: program name, options and template checks.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "core/options.h"

inline constexpr size_t MAX_TEMPLATE_LENGTH = 1023;

// The command line's words: the process's own argv, read where it lies
// (no copy, so that a run over 100,000 names the shell expanded holds them
// once), or a list of its own once wildcards were expanded.
class ArgumentList {
 public:
  ArgumentList(int argc, char** argv) : argv_(argv), argc_(argc < 0 ? 0 : size_t(argc)) {}
  ArgumentList(std::vector<std::string> words) : words_(std::move(words)), own_(true) {}

  size_t size() const { return own_ ? words_.size() : argc_; }
  bool empty() const { return size() == 0; }
  std::string_view operator[](size_t i) const {
    return own_ ? std::string_view(words_[i]) : std::string_view(argv_[i]);
  }

 private:
  char** argv_ = nullptr;
  size_t argc_ = 0;
  std::vector<std::string> words_;
  bool own_ = false;
};

// The mode that a program name selects (letter case ignored), or Mode::None.
Mode mode_of_program(const std::string& program_name);

// Result of reading the options: continue, or end the run with this code
// after printing `message` on standard error, or (--help, --version) after
// printing the usage or the version on standard output.
enum class OptionAction { Run, Help, Version };
struct OptionResult {
  bool ok = true;
  int exit_code = 0;
  const char* message = nullptr;
  OptionAction action = OptionAction::Run;
};

// First pass over args (args[0] is the program path): sets the options and
// the mode (Info when none was chosen), then checks the template.
OptionResult read_options(const ArgumentList& args, Options& options);

// Calls `visit(arg)` for each file argument (everything that is not an
// option or the template after -f), in order, without copying the list.
template <typename Visit>
void for_each_file_argument(const ArgumentList& args, Visit&& visit) {
  for (size_t i = 1; i < args.size(); ++i) {
    std::string_view arg = args[i];
    if (!arg.empty() && arg[0] == '-') {
      if (arg.size() > 1 && arg[1] == 'f') ++i;  // its template
      continue;
    }
    visit(arg);
  }
}

// The file arguments as a list.
std::vector<std::string> file_arguments(const ArgumentList& args);

// Replaces every file argument holding "*" or "?" by the names it matches,
// in place; a list without such an argument is left as it is (a run over
// names the shell expanded holds one copy of them).
void expand_arguments(ArgumentList& args, platform::Encoding encoding);
