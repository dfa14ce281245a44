/*
 * Writes messages and yes/no prompts to standard error, flushing standard output first and
 * standard error after each message, and reads the answer as one key.
 */
#include "driver/console.h"

#include <cstdarg>
#include <cstdio>

#include "driver/run_options.h"
#include "platform/platform.h"

void error_printf(const char* format, ...) {
  std::fflush(stdout);
  va_list ap;
  va_start(ap, format);
  std::vfprintf(stderr, format, ap);
  va_end(ap);
  std::fflush(stderr);
}

bool ask_yes_no(const char* prompt) {
  error_printf("%s: Yes/[No]:", prompt);
  int key = platform::read_key();
  // A failed key read ends the prompt line and counts as No.
  if (key < 0) {
    error_printf("\n");
    return false;
  }
  error_printf("%c\n", key);
  return key == 'Y' || key == 'y';
}
