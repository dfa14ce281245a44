// Restore mode: a picture whose name a template of its directory made gets
// the base name embedded in it and its extension back.
#pragma once

#include <string>

#include "driver/renaming_job.h"

class RestoreJob final : public RenamingJob {
 public:
  RestoreJob(const Options& options, Console& console);
  bool picture(PictureDirectory* dir, const std::string& name, const std::string& word) override;
  int finish() override { return script_.finish(words_exit_code(failed_)); }

 private:
  std::string f_template_;  // the -f template, tried first; empty: none
};
