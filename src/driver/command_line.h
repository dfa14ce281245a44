// The command line: program name, options and template checks.
#pragma once

#include <string>
#include <vector>

#include "driver/run_options.h"

inline constexpr size_t MAX_TEMPLATE_LENGTH = 1023;

// The program's base name: argv[0] after its last "/" or "\\", from its last
// "." on cut off.
std::string program_name_of(const std::string& argv0);

// The mode that a program name selects (letter case ignored), or Mode::None.
Mode mode_of_program(const std::string& program_name);

// Result of reading the options: continue, or end the run with this code
// after printing `message` on standard error.
struct OptionResult {
  bool ok = true;
  int exit_code = 0;
  const char* message = nullptr;
};

// First pass over args (args[0] is the program path): sets the options and
// the mode (Info when none was chosen), then checks the template.
OptionResult read_options(const std::vector<std::string>& args, RunOptions& options);

// Walks the file arguments (everything that is not an option or the
// template after -f), in order.
std::vector<std::string> file_arguments(const std::vector<std::string>& args);

// Splits a file argument into directory part and file part at its last "/"
// or "\\"; a "\\" in the directory part becomes "/". A leading separator
// names the root directory.
void split_argument(const std::string& arg, std::string* dir, std::string* file);
