// Html mode: one line for each picture on the page, which goes to the first
// picture's directory (with --recursive: the start directory, the pictures
// named by their paths from it) and is put in place at the end. A dry run
// (-n) writes none and says how many pictures it would list.
#pragma once

#include "driver/job.h"
#include "html/html_page.h"

class HtmlJob final : public Job {
 public:
  HtmlJob(const Options& options, Console& console);
  bool picture(PictureDirectory* dir, const std::string& name, const std::string& word) override;
  int finish() override;

 private:
  // With --json, the object of a picture the page lists; false when the
  // run must end.
  bool listed(const std::string& word);

  Console& console_;
  CounterSettings counter_;
  HtmlPage page_;
  bool stopped_ = false;  // the page could not be written
  bool failed_ = false;   // a word could not be read
  bool dry_run_;          // -n: no page is written, its pictures are counted
  long long listed_ = 0;
  FileEntry entry_;
  platform::ReadBuffer buffer_;
};
