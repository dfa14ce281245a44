#include "driver/info_job.h"

#include <cerrno>

#include "core/messages.h"
#include "driver/identify_file.h"
#include "driver/json_objects.h"
#include "platform/platform.h"

bool InfoJob::picture(PictureDirectory* dir, const std::string& name, const std::string& word) {
  ++counts_.files;
  if (options_.json) return json_picture(dir, name, word);
  // A directory that cannot be opened was said when it was entered.
  if (dir == nullptr) {
    failed_ = true;
    ++counts_.failed;
    return true;
  }
  report_.clear();
  platform::Result open_error;
  if (fill_file_entry(entry_, dir->files(), name, &report_, buffer_, &open_error)) {
    console_.out(report_);
    counts_.picture(entry_);
  } else if (!open_error.ok()) {
    say_unreadable(*dir, word, open_error, console_);
    failed_ = true;
    ++counts_.failed;
  } else {
    console_.out(messages::not_a_picture(name));
    ++counts_.not_picture;
  }
  return true;
}

bool InfoJob::json_picture(PictureDirectory* dir, const std::string& name,
                           const std::string& word) {
  report_.clear();
  json_.clear();
  platform::Result open_error;
  PictureFacts facts;
  if (dir == nullptr) {
    failed_ = true;
    ++counts_.failed;
    error_object(json_, word, platform::error_text(ENOENT));
  } else if (fill_file_entry(entry_, dir->files(), name, &report_, buffer_, &open_error, &facts)) {
    info_object(json_, word, entry_, facts, report_, options_.date_source);
    counts_.picture(entry_);
  } else if (!open_error.ok()) {
    error_object(json_, word, open_error.text);
    failed_ = true;
    ++counts_.failed;
  } else {
    not_picture_object(json_, word);
    ++counts_.not_picture;
  }
  if (console_.out_json(json_.finish())) return true;
  out_error_ = errno != 0 ? errno : EIO;
  return false;
}

int InfoJob::finish() {
  if (out_error_ != 0) {
    console_.err_text("standard output: " + platform::error_text(out_error_) + "\n");
    return 3;
  }
  if (!options_.summary) return words_exit_code(failed_);
  if (options_.json) {
    json_.clear();
    counts_.json(json_);
    if (!console_.out_json(json_.finish())) {
      console_.err_text("standard output: " + platform::error_text(errno != 0 ? errno : EIO) +
                        "\n");
      return 3;
    }
  } else {
    console_.err_text(counts_.text());
  }
  return words_exit_code(failed_);
}
