// The command line: program name, options and template checks.
#pragma once

#include <string>
#include <vector>

#include "core/options.h"

inline constexpr size_t MAX_TEMPLATE_LENGTH = 1023;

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
OptionResult read_options(const std::vector<std::string>& args, Options& options);

// Walks the file arguments (everything that is not an option or the
// template after -f), in order.
std::vector<std::string> file_arguments(const std::vector<std::string>& args);

// Replaces every file argument holding "*" or "?" by the names it matches.
std::vector<std::string> expand_arguments(const std::vector<std::string>& args,
                                          platform::Encoding encoding);
