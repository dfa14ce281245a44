// The settings of one run, read from the command line and never changed
// afterwards.
#pragma once

#include <string>

#include "platform/paths.h"

enum class Mode { None = 0, Info = 1, Rename = 2, Restore = 3, Html = 4 };

// How much Rename asks: nothing, the template once (-v), also each rename (-V).
enum class Verbosity { Quiet = 0, ConfirmTemplate = 1, ConfirmEach = 2 };

// Where a renamed picture's date comes from: the file's time (-D), the Exif
// date for the name (-D1), or the Exif date for the name and the file's time.
enum class DateSource { FileTime = 0, ExifForName = 1, ExifForNameAndTime = 2 };

struct Options {
  Mode mode = Mode::None;
  Verbosity verbosity = Verbosity::Quiet;
  DateSource date_source = DateSource::ExifForNameAndTime;
  bool make_undo = false;
  bool dry_run = false;            // -n: say what the run would do, change nothing
  bool json = false;               // --json: one JSON object per file on standard output
  bool summary = false;            // --summary: the run's counts at the end
  std::string name_template;       // the -f template (with ".%e"); empty without -f
  bool template_from_file = true;  // no -f: the counter file gives the template
  std::string program_name;
  std::string counter_file_name;  // program name + ".CNT"
  std::string page_file_name;     // program name + ".html"
  platform::Encoding name_encoding = platform::Encoding::Utf8;
  // Whole trees and file lists: --recursive walks the directories named;
  // --files-from takes names from a list ("-": standard input), separated
  // by LF or, with -0 (--null), by NUL; --no-progress keeps the status
  // line off.
  bool recursive = false;
  bool has_file_list = false;
  std::string file_list;
  char list_separator = '\n';
  bool progress = true;
};
