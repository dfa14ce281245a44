// Info mode: one report line for each picture, "not a picture" for a file
// that is read and is none; a word that cannot be read is said on standard
// error with the system's reason. With --json, one JSON object for each
// word instead.
#pragma once

#include "core/report.h"
#include "driver/job.h"

class InfoJob final : public Job {
 public:
  // With --recursive, lines name each file by its path from the start
  // directory, as the word holds it, rather than by its name.
  InfoJob(const Options& options, Console& console)
      : Job(options, console),
        date_source_(options.date_source),
        console_(console),
        show_paths_(options.recursive),
        report_(console.language()) {}
  bool picture(PictureDirectory* dir, const std::string& name, const std::string& word) override;
  int finish() override { return script_.finish(words_exit_code(failed_)); }

 private:
  DateSource date_source_;  // -D: the date a rename would use, in the JSON objects
  Console& console_;
  bool show_paths_;
  FileEntry entry_;
  Report report_;
  PictureFacts facts_;
  platform::ReadBuffer buffer_;  // the bytes of each small file, one after another
  bool failed_ = false;          // a word could not be read
};
