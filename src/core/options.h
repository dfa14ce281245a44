// The settings of one run, read from the command line and never changed
// afterwards.
#pragma once

#include <string>

#include "platform/paths.h"

enum class Mode { None = 0, Info = 1, Rename = 2, Restore = 3, Html = 4 };

struct Options {
  Mode mode = Mode::None;
  int verbosity = 0;    // 0 quiet, 1 (-v) confirm the template, 2 (-V) also each rename
  int date_source = 2;  // 0 file time, 1 Exif date for names, 2 also set the file time
  bool make_undo = false;
  std::string name_template;       // the -f template (with ".%e"); empty without -f
  bool template_from_file = true;  // no -f: the counter file gives the template
  std::string program_name;
  std::string counter_file_name;  // program name + ".CNT"
  std::string page_file_name;     // program name + ".html"
  platform::Encoding name_encoding = platform::Encoding::Utf8;
};
