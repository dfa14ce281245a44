// Info mode: one report line for each picture, "not a picture" for a file
// that is read and is none; a word that cannot be read is said on standard
// error with the system's reason.
#pragma once

#include "core/report.h"
#include "driver/job.h"

class InfoJob final : public Job {
 public:
  // `show_paths` (--recursive): lines name each file by its path from the
  // start directory, as the word holds it, rather than by its name.
  explicit InfoJob(Console& console, bool show_paths = false)
      : console_(console), show_paths_(show_paths), report_(console.language()) {}
  bool picture(PictureDirectory* dir, const std::string& name, const std::string& word) override;
  int finish() override { return words_exit_code(failed_); }

 private:
  Console& console_;
  bool show_paths_;
  FileEntry entry_;
  Report report_;
  platform::ReadBuffer buffer_;  // the bytes of each small file, one after another
  bool failed_ = false;          // a word could not be read
};
