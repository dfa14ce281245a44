#include "driver/info_job.h"

#include <cerrno>

#include "core/messages.h"
#include "driver/identify_file.h"
#include "driver/json_objects.h"
#include "platform/platform.h"

bool InfoJob::picture(PictureDirectory* dir, const std::string& name, const std::string& word) {
  ++counts_.files;
  if (options_.json) return json_picture(dir, name, word);
  report_.clear();
  platform::Result open_error;
  if (dir != nullptr &&
      fill_file_entry(entry_, dir->files(), name, &report_, buffer_, &open_error)) {
    console_.out(report_);
    counts_.picture(entry_);
  } else if (said_for_word(open_error)) {
    console_.err(messages::name_error(word, open_error.text));
    ++counts_.failed;
  } else {
    console_.out(messages::not_a_picture(name));
    ++(open_error.ok() ? counts_.not_picture : counts_.failed);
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
    ++counts_.failed;
    error_object(json_, word, platform::error_text(ENOENT));
  } else if (fill_file_entry(entry_, dir->files(), name, &report_, buffer_, &open_error, &facts)) {
    info_object(json_, word, entry_, facts, report_, options_.date_source);
    counts_.picture(entry_);
  } else if (!open_error.ok()) {
    error_object(json_, word, open_error.text);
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
  if (!options_.summary) return 0;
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
  return 0;
}
