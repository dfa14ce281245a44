// The names the program answers to. The name it is started under (letter
// case ignored) picks its mode, and --help says what it does under it.
#pragma once

#include <string_view>

#include "core/options.h"

struct ProgramName {
  std::string_view name;  // in lower case
  Mode mode;
  // --help's lines on the job and its example; "{name}" stands for the name
  // as the program was started.
  std::string_view job;
  std::string_view example;
};

// The Info name comes first: a name that picks no mode gets its help.
inline constexpr ProgramName PROGRAM_NAMES[] = {
    {"zarizo", Mode::Info,
     "Reports each picture FILE on one line: its format, size and details,\n"
     "ending in OK when its structure could be followed to its end, else BAD.\n",
     "  {name} *.jpg\n"},
    {"diziv", Mode::Rename,
     "Renames each picture FILE by a name template, counting in the file {name}.CNT\n"
     "of the picture's directory. With -r, gives template-made names their old\n"
     "names back.\n",
     "  {name} -n -f %Y%m%d-%3n *.jpg\n"
     "shows what the rename would do and changes nothing; then\n"
     "  {name} -v -f %Y%m%d-%3n *.jpg\n"
     "renames DSC0001.JPG, taken on 5 March 2002, to 20020305-001.JPG.\n"},
    {"zuveve", Mode::Html,
     "Writes the index page {name}.html, one image per picture FILE, in the\n"
     "directory of the first picture.\n",
     "  {name} photos/*.jpg\n"
     "writes photos/{name}.html.\n"},
};

// The row of `name` in any letter case, or nullptr.
const ProgramName* find_program_name(std::string_view name);

// The mode that `name` picks, or Mode::None.
Mode mode_of_program(std::string_view name);
