/*
 * Hands argv to run_program, whose result is the exit code.
 */
#include "driver/main_loop.h"

int main(int argc, char** argv) { return run_program(ArgumentList(argc, argv)); }
