// Messages on standard error. Standard output is flushed first, so that a
// terminal shows report lines and messages in the order they were made.
#pragma once

void error_printf(const char* format, ...) __attribute__((format(printf, 1, 2)));
