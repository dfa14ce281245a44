// The settings of one run, read by every part of the program.
#pragma once

#include <cstdio>
#include <string>

enum class Mode { None = 0, Info = 1, Rename = 2, Restore = 3, Html = 4 };

struct RunOptions {
  Mode mode = Mode::None;
  int verbosity = 0;    // 0 quiet, 1 (-v) confirm the template, 2 (-V) also each rename
  int date_source = 2;  // 0 file time, 1 Exif date for names, 2 also set the file time
  bool make_undo = false;
  std::string name_template;
  bool template_from_file = true;  // no -f: the counter file gives the template
  int counter = 0;
  std::string program_name;
  std::string counter_file_name;
  std::FILE* undo_stream = nullptr;
};

// Asks a Yes/No question on standard error and reads one key; true for Y or y.
bool ask_yes_no(const char* prompt);
