// One directory of the run's file words, held open by the platform while
// its consecutive words are worked, with what the run keeps about it: its
// counter file (read on first use, when the leftovers of killed runs are
// cleared from it) and the answer to its template question.
#pragma once

#include <memory>
#include <optional>
#include <string>

#include "platform/platform.h"
#include "rename/counter_file.h"

class PictureDirectory {
 public:
  // `path` is the words' directory part ("" for the directory the run
  // started in), `files` the directory it opened.
  PictureDirectory(std::string path, std::shared_ptr<platform::Directory> files)
      : path_(std::move(path)), files_(std::move(files)) {}
  PictureDirectory(const PictureDirectory&) = delete;
  PictureDirectory& operator=(const PictureDirectory&) = delete;

  // The directory as the words name it, for messages ("." for the start).
  std::string shown_name() const { return path_.empty() ? std::string(".") : path_; }
  const std::string& path() const { return path_; }
  // The directory as the head of its files' paths: "" for the start,
  // "sub/" for "sub".
  std::string prefix() const { return path_.empty() || path_.back() == '/' ? path_ : path_ + "/"; }
  platform::Directory& files() { return *files_; }
  const std::shared_ptr<platform::Directory>& shared_files() const { return files_; }
  platform::DirectoryId id() const { return files_->id(); }

  // The counter file, read the first time it is asked for.
  CounterFile& counter(const CounterSettings& settings) {
    if (!counter_loaded_) {
      counter_.load(*files_, settings);
      counter_loaded_ = true;
    }
    return counter_;
  }

  // With -v or -V: whether the user took this directory's template (none
  // yet: not asked).
  std::optional<bool> template_answer;
  // Whether the refusal of its counter file was said.
  bool counter_refusal_said = false;

 private:
  std::string path_;
  std::shared_ptr<platform::Directory> files_;
  CounterFile counter_;
  bool counter_loaded_ = false;
};
