// The program: reads the command line and walks the file arguments.
#pragma once

#include <string>
#include <vector>

// args[0] is the program's path. Returns the exit code.
int run_program(const std::vector<std::string>& args);
