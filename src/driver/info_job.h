// Info mode: one report line for each word, "not a picture" for anything
// that is none or cannot be read.
#pragma once

#include "core/report.h"
#include "driver/job.h"

class InfoJob final : public Job {
 public:
  explicit InfoJob(Console& console) : console_(console) {}
  bool picture(PictureDirectory* dir, const std::string& name) override;
  int finish() override { return 0; }

 private:
  Console& console_;
  FileEntry entry_;
  Report report_;
  platform::ReadBuffer buffer_;  // the bytes of each small file, one after another
};
