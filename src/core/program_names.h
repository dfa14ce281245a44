// The names the program answers to. The name it is started under (letter
// case ignored) picks its mode, and --help says what it does under it.
#pragma once

#include <string_view>

#include "core/message_table.h"
#include "core/options.h"

struct ProgramName {
  std::string_view name;  // in lower case
  Mode mode;
  // --help's lines on the job and its example; "{name}" stands for the name
  // as the program was started.
  MessageId job;
  MessageId example;
};

// The Info name comes first: a name that picks no mode gets its help.
inline constexpr ProgramName PROGRAM_NAMES[] = {
    {"zarizo", Mode::Info, MessageId::HelpJobInfo, MessageId::HelpExampleInfo},
    {"diziv", Mode::Rename, MessageId::HelpJobRename, MessageId::HelpExampleRename},
    {"zuveve", Mode::Html, MessageId::HelpJobHtml, MessageId::HelpExampleHtml},
};

// The row of `name` in any letter case, or nullptr.
const ProgramName* find_program_name(std::string_view name);

// The mode that `name` picks, or Mode::None.
Mode mode_of_program(std::string_view name);
