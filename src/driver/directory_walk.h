// The directories of the file words, in the words' order. The directory of
// the words worked now stays open until a word of another directory comes;
// a directory met again later is opened again (its counter file read
// again), its template answer kept. Spellings of one directory ("sub",
// "./sub", "sub/") are one by the directory's identity.
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>

#include "core/console.h"
#include "driver/picture_directory.h"
#include "platform/platform.h"

class DirectoryWalk {
 public:
  // How a directory is opened: platform::open_directory, or a stand-in.
  using Opener =
      std::function<platform::Result(const std::string&, std::unique_ptr<platform::Directory>*)>;

  // `say_failures`: a directory that cannot be opened is said once, with
  // the system's reason, on standard error ("<directory>: <reason>").
  DirectoryWalk(Console& console, bool say_failures, Opener open = platform::open_directory)
      : console_(console), say_failures_(say_failures), open_(std::move(open)) {}

  // The directory of a word's directory part ("" for the directory the run
  // started in), or null when it cannot be opened.
  PictureDirectory* enter(const std::string& path);
  // Why the last directory that enter() could not open was not opened.
  const platform::Result& failure() const { return failure_; }

 private:
  void leave();

  Console& console_;
  bool say_failures_;
  Opener open_;
  std::unique_ptr<PictureDirectory> current_;
  std::map<platform::DirectoryId, bool> answers_;  // template answers, kept across openings
  std::set<std::string> failed_;                   // directories said not to open
  platform::Result failure_;
};
