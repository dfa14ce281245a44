// Restore mode: a picture whose name a template of its directory made gets
// the base name embedded in it and its extension back.
#pragma once

#include <map>

#include "driver/job.h"
#include "rename/planned_names.h"
#include "rename/rename.h"

class RestoreJob final : public Job {
 public:
  RestoreJob(const Options& options, Console& console);
  bool picture(PictureDirectory* dir, const std::string& name, const std::string& word) override;
  int finish() override { return script_.finish(words_exit_code(failed_)); }

 private:
  // With --json, the object of the word worked now, with `new_name` as its
  // new path; false when the run must end.
  bool object(std::string_view new_name, std::string_view action, std::string_view reason = {},
              const Report& message = Report());
  // A name of `dir` as lines show it: with --recursive, its path from here.
  std::string shown(const PictureDirectory& dir, const std::string& name) const;

  Console& console_;
  CounterSettings counter_;
  OwnNames own_names_;
  std::string f_template_;  // the -f template, tried first; empty: none
  bool show_paths_;         // --recursive: names are shown by their paths
  bool dry_run_;            // -n: says what it would do, renames nothing
  std::map<platform::DirectoryId, PlannedNames> planned_;  // the dry run's names
  FileEntry entry_;
  platform::ReadBuffer buffer_;
  bool failed_ = false;  // a word could not be read or a picture not restored
  std::string word_;     // the word worked now, and its file's name
  std::string name_;
};
