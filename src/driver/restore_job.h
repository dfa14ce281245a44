// Restore mode: a picture whose name a template of its directory made gets
// the base name embedded in it and its extension back.
#pragma once

#include "driver/job.h"
#include "rename/rename.h"

class RestoreJob final : public Job {
 public:
  RestoreJob(const Options& options, Console& console);
  bool picture(PictureDirectory* dir, const std::string& name, const std::string& word) override;
  int finish() override { return 0; }

 private:
  Console& console_;
  CounterSettings counter_;
  OwnNames own_names_;
  std::string f_template_;
  bool show_paths_;  // --recursive: pairs name files by their paths  // the -f template, tried
                     // first; empty: none
  FileEntry entry_;
  platform::ReadBuffer buffer_;
};
