#include "driver/info_job.h"

#include "core/messages.h"
#include "driver/identify_file.h"

bool InfoJob::picture(PictureDirectory* dir, const std::string& name) {
  report_.clear();
  if (dir != nullptr && fill_file_entry(entry_, dir->files(), name, &report_, buffer_))
    console_.out(report_);
  else
    console_.out(messages::not_a_picture(name));
  return true;
}
