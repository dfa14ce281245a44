#include "driver/info_job.h"

#include "core/messages.h"
#include "driver/identify_file.h"

bool InfoJob::picture(PictureDirectory* dir, const std::string& name, const std::string& word) {
  // A directory that cannot be opened was said when it was entered.
  if (dir == nullptr) {
    failed_ = true;
    return true;
  }
  report_.clear();
  platform::Result open_error;
  if (fill_file_entry(entry_, dir->files(), name, &report_, buffer_, &open_error)) {
    console_.out(report_);
  } else if (!open_error.ok()) {
    say_unreadable(*dir, word, open_error, console_);
    failed_ = true;
  } else {
    console_.out(messages::not_a_picture(console_.language(), name));
  }
  return true;
}
