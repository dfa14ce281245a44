// The counter file of a picture directory (RunOptions::counter_file_name,
// e.g. diziv.CNT): one line per name template with the last counter value
// given out for it, so that numbering goes on across runs.
//
//   "%D-%b-img%x.%e"	"-"	000012	// the user's comment
//
// A line's template stands between its first two double quotes before any
// "//" comment; its counter is the first run of digits after the closing
// quote. Other lines are kept unchanged. Lines end in CR LF.
#pragma once

#include <string>
#include <string_view>

#include "driver/run_options.h"

// What one line of the counter file says.
struct CounterLine {
  bool has_template = false;
  std::string_view name_template;
  int counter = 0;                // saturates at INT_MAX
  bool has_comment = false;
  std::string_view comment;       // from "//" on, without the line end
};

// Reads one line, given without its "\n".
CounterLine parse_counter_line(std::string_view line);

// Result codes of save_counter.
inline constexpr int SAVE_OK = 0;
inline constexpr int SAVE_CANNOT_WRITE = -1;  // temporary file not created, written or moved
inline constexpr int SAVE_CANNOT_READ = -3;   // the existing file cannot be read
