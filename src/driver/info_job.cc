#include "driver/info_job.h"

#include "core/messages.h"
#include "driver/identify_file.h"

bool InfoJob::picture(PictureDirectory* dir, const std::string& name, const std::string& word) {
  report_.clear();
  platform::Result open_error;
  if (dir != nullptr && fill_file_entry(entry_, dir->files(), name, &report_, buffer_, &open_error))
    console_.out(report_);
  else if (said_for_word(open_error))
    console_.err(messages::name_error(word, open_error.text));
  else
    console_.out(messages::not_a_picture(name));
  return true;
}
