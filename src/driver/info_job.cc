/*
 * Handles one word in Info mode: opens the file in its directory, identifies it, and writes a
 * report line or a JSON object. It counts each picture, each file that is not a picture and each
 * failure.
 */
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
  // With --recursive the line names the file by its path from the start.
  const std::string& shown = show_paths_ ? word : name;
  platform::InputFile file;
  platform::FileStatus st;
  // An open failure and a failure to load the rest of a large file both end in open_error; a file
  // that opens but that no reader takes leaves it ok and falls through to "not a picture".
  open_error = file.open(dir->files(), name, &st, &buffer_, platform::Links::Follow);
  if (open_error.ok() && identify_open_file(entry_, shown, file, st, &report_,
                                            json ? &facts_ : nullptr, &open_error)) {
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
    // When the directory itself has become unusable, its reason goes in the object instead of the
    // file's.
    platform::Result gone = dir->files().usable();
    return script_.unreadable(word, gone.ok() ? open_error : gone);
  }
  ++counts.not_picture;
  if (!json) {
    console_.out(messages::not_a_picture(console_.language(), shown));
    return true;
  }
  not_picture_object(script_.object(), word);
  return script_.send();
}
