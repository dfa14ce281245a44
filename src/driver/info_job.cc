#include "driver/info_job.h"

#include "core/messages.h"
#include "driver/identify_file.h"

bool InfoJob::picture(PictureDirectory* dir, const std::string& name, const std::string& word) {
  report_.clear();
  platform::Result open_error;
  const std::string& shown = show_paths_ ? word : name;
  bool found = false;
  if (dir != nullptr) {
    platform::InputFile file;
    platform::FileStatus st;
    open_error = file.open(dir->files(), name, &st, &buffer_, platform::Links::Follow);
    if (open_error.ok())
      found = identify_open_file(entry_, shown, file, st, &report_, nullptr, &open_error);
  }
  if (found)
    console_.out(report_);
  else if (said_for_word(open_error))
    console_.err(messages::name_error(word, open_error.text));
  else
    console_.out(messages::not_a_picture(shown));
  return true;
}
