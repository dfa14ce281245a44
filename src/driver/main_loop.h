// The program: reads the command line and walks the file arguments.
#pragma once

#include <string>
#include <vector>

#include "driver/command_line.h"

// args[0] is the program's path. Returns the exit code. The list is the
// run's one copy of the arguments: it is taken, not copied.
int run_program(ArgumentList args);
