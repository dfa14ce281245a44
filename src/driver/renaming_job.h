// What Rename and Restore share: the settings of the counter files, the
// word at hand and its JSON object, and the reading of a word as a picture.
#pragma once

#include <map>
#include <string>
#include <string_view>

#include "driver/job.h"
#include "rename/planned_names.h"
#include "rename/rename.h"

class RenamingJob : public Job {
 protected:
  RenamingJob(const Options& options, Console& console);

  // Reads the word `name` of `dir` (the word `word`) into entry_, and what
  // its reader found into `facts` when not null, with the run's counts. A
  // word that cannot be read is a failure (its error object with --json);
  // one that is no picture is left alone (its object with --json, said in
  // a dry run). Picture when there is a picture to work on; otherwise
  // `*go_on` holds what picture() returns.
  Reading read_word(PictureDirectory& dir, const std::string& name, const std::string& word,
                    PictureFacts* facts, bool* go_on);
  // A dry run's step for entry_ to `new_name`, as the run would go without
  // a change: a name the program keeps, one taken (by the directory or
  // earlier in the plan) and, with `plain_only`, one that is no plain file
  // name are said and, but for the picture's own name, failures; any other
  // is given in the plan and said as "[old]->[new]", with the damaged
  // picture's note when `damaged` (`would`: the JSON action). False when
  // the run must end.
  bool plan_name(PictureDirectory& dir, const std::string& new_name, bool plain_only, bool damaged,
                 std::string_view would);
  // With --json, the object of the word worked now, with `new_name` as its
  // new path; false when the run must end.
  bool object(std::string_view new_name, std::string_view action, std::string_view reason = {},
              const Report& message = Report());
  // A name of `dir` as lines show it: with --recursive, its path from here.
  std::string shown(const PictureDirectory& dir, const std::string& name) const;

  Console& console_;
  CounterSettings counter_;
  OwnNames own_names_;
  bool dry_run_;     // -n: says what it would do, changes nothing
  bool show_paths_;  // --recursive: names are shown by their paths
  std::map<platform::DirectoryId, PlannedNames> planned_;  // the dry run's names
  FileEntry entry_;
  platform::ReadBuffer buffer_;
  // A word could not be read or a picture could not be given its name.
  bool failed_ = false;
  std::string word_;  // the word worked now, and its file's name
  std::string name_;
};
