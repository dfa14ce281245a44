// Info mode: one report line for each picture, "not a picture" for a file
// that is read and is none; a word that cannot be read is said on standard
// error with the system's reason. With --json, one JSON object for each
// word instead.
#pragma once

#include "core/json_line.h"
#include "core/report.h"
#include "driver/job.h"
#include "driver/run_counts.h"

class InfoJob final : public Job {
 public:
  InfoJob(const Options& options, Console& console) : options_(options), console_(console) {}
  bool picture(PictureDirectory* dir, const std::string& name, const std::string& word) override;
  int finish() override;

 private:
  bool json_picture(PictureDirectory* dir, const std::string& name, const std::string& word);

  const Options& options_;
  Console& console_;
  FileEntry entry_;
  Report report_;
  JsonLine json_;
  RunCounts counts_;
  int out_error_ = 0;            // why standard output refused a JSON line
  platform::ReadBuffer buffer_;  // the bytes of each small file, one after another
  bool failed_ = false;          // a word could not be read
};
