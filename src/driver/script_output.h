// What a run writes for scripts: with --json, one JSON object for each file
// on standard output; with --summary, the run's counts at its end. A write
// error on standard output ends the run.
#pragma once

#include <string_view>

#include "core/console.h"
#include "core/json_line.h"
#include "core/options.h"
#include "driver/run_counts.h"
#include "platform/platform.h"

class ScriptOutput {
 public:
  ScriptOutput(const Options& options, Console& console)
      : console_(console), json_(options.json), summary_(options.summary) {}

  // Whether each file gets a JSON object (and its texts go into it).
  bool json() const { return json_; }
  RunCounts& counts() { return counts_; }

  // The object of one file, empty, to fill and then send().
  JsonLine& object() {
    line_.clear();
    return line_;
  }
  // Writes the object as one line. False when standard output could not
  // take it: the run ends, and finish() says why.
  bool send();
  // A file that could not be read (`why`), counted as failed; with --json
  // its object {"path", "error"}, without it nothing (the caller says it).
  // Where `refusal_action` is given (Rename, Restore, Html), a name refused
  // as a link or as no regular file gets that action with the reason
  // "symlink" or "not-regular" instead.
  bool unreadable(std::string_view word, const platform::Result& why,
                  std::string_view refusal_action = {});

  // Whether standard output refused a line: the run ends with 3.
  bool broken() const { return out_error_ != 0; }
  // Ends the run whose words gave `exit_code`: writes the summary; 3 when
  // standard output refused a line.
  int finish(int exit_code);

 private:
  Console& console_;
  bool json_;
  bool summary_;
  RunCounts counts_;
  JsonLine line_;
  int out_error_ = 0;  // why standard output refused a line
};
