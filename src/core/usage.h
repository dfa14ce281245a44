// The text that --help prints: the usage of the name the program was
// started under, in plain ASCII English (in both languages of the message
// table).
#pragma once

#include <string>
#include <string_view>

#include "core/message_table.h"

// The usage for `program_name` (the program's file name without directory
// and extension): its synopsis and job, the options, the template
// directives, the exit codes and an example, one line each, every line
// ending in "\n". The name picks the job as it does at start, letter case
// ignored; a name that picks none gets the Info job's usage.
std::string usage_text(Language language, std::string_view program_name);
