#include "driver/info_job.h"

#include "core/messages.h"
#include "driver/identify_file.h"
#include "driver/json_objects.h"
#include "platform/platform.h"

bool InfoJob::picture(PictureDirectory* dir, const std::string& name, const std::string& word) {
  // A directory that cannot be opened was said (or its object written)
  // when it was entered.
  if (dir == nullptr) {
    failed_ = true;
    return true;
  }
  const bool json = script_.json();
  RunCounts& counts = script_.counts();
  report_.clear();
  platform::Result open_error;
  if (fill_file_entry(entry_, dir->files(), name, &report_, buffer_, &open_error,
                      json ? &facts_ : nullptr)) {
    counts.picture(entry_);
    if (!json) {
      console_.out(report_);
      return true;
    }
    info_object(script_.object(), word, entry_, facts_, date_source_);
    return script_.send();
  }
  if (!open_error.ok()) {
    failed_ = true;
    if (!json) {
      say_unreadable(*dir, word, open_error, console_);
      ++counts.failed;
      return true;
    }
    platform::Result gone = dir->files().usable();
    return script_.unreadable(word, gone.ok() ? open_error : gone);
  }
  ++counts.not_picture;
  if (!json) {
    console_.out(messages::not_a_picture(name));
    return true;
  }
  not_picture_object(script_.object(), word);
  return script_.send();
}
