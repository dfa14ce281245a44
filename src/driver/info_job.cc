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
  // With --recursive the line names the file by its path from the start.
  const std::string& shown = show_paths_ ? word : name;
  platform::InputFile file;
  platform::FileStatus st;
  open_error = file.open(dir->files(), name, &st, &buffer_, platform::Links::Follow);
  if (open_error.ok() &&
      identify_open_file(entry_, shown, file, st, &report_, nullptr, &open_error)) {
    console_.out(report_);
  } else if (!open_error.ok()) {
    say_unreadable(*dir, word, open_error, console_);
    failed_ = true;
  } else {
    console_.out(messages::not_a_picture(console_.language(), shown));
  }
  return true;
}
