// The names a run works on when it walks trees (--recursive) or reads a
// file list (--files-from): the file words first, then the list's names,
// each handed to the job in its directory as the plain file words are.
#pragma once

#include <cstdio>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/console.h"
#include "core/options.h"
#include "driver/directory_walk.h"
#include "driver/job.h"
#include "driver/progress_line.h"

// Before the job starts: opens the file list, if the options name one,
// into `*list` and makes prompts read the terminal when the list is
// standard input. Returns 0, or the exit code (3) of a run that ends here,
// the reason said.
int open_file_list(const Options& options, Console& console, std::FILE** list);

class FileSources {
 public:
  FileSources(const Options& options, Console& console, DirectoryWalk& walk, Job& job,
              ProgressLine& progress)
      : options_(options), console_(console), walk_(walk), job_(job), progress_(progress) {}

  // Works `words`: with --recursive each directory (and each wildcard's
  // directory, filtered by the wildcard) is walked and any other word is a
  // file; without it the words are files (their wildcards expanded
  // already). False when the job ended the run.
  bool words(const std::vector<std::string_view>& words);

  // Works the names of the list, as they are: no wildcard, no option. An
  // empty name, one holding a NUL byte and a missing file are said and
  // passed over. Returns 0, or 3 when the list could not be read to its
  // end (said).
  int list(std::FILE* stream);

  // Whether a name was passed over here, said (an empty or missing name, a
  // directory of a tree that could not be read or was met twice): the
  // run's exit code is then that of a word that could not be read, 2.
  bool failed() const { return failed_; }

 private:
  // One file: false when the job ends the run.
  bool file(const std::string& dir, const std::string& name, const std::string& word);
  // A name of the words or the list; `expanded`: a wildcard's match or
  // a list's name, never walked as a pattern.
  bool name(const std::string& word, bool from_list);
  bool walk(const std::string& root, const std::string& pattern);
  // A name of the list passed over (`why`): said as `said_as` (or the
  // word), or with --json its error object; counted. False when the run
  // must end.
  bool passed_over(const std::string& word, const platform::Result& why,
                   const std::string& said_as = {});

  const Options& options_;
  Console& console_;
  DirectoryWalk& walk_;
  Job& job_;
  ProgressLine& progress_;
  uint64_t done_ = 0;
  bool failed_ = false;
};
