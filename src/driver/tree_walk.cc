/*
 * Walks a directory tree depth first, handing out one file per call to next. The walk lists
 * directories through the injected lister and takes names out of it. The constructor enters the
 * root. next then hands out the current directory's files from the back of a vector sorted in
 * reverse. When that vector is empty, next drops levels that have no subdirectories left and
 * enters the deepest pending one. levels_ holds the entered directories that may still have
 * subdirectories to visit, and enter checks a new directory's id against them.
 */
#include "driver/tree_walk.h"

#include <algorithm>

#include "core/messages.h"

// An empty dir gives the name alone, and a trailing slash is not doubled: ("sub/", "a.png") gives
// "sub/a.png".
std::string join_path(const std::string& dir, const std::string& name) {
  if (dir.empty()) return name;
  if (dir.back() == '/') return dir + name;
  return dir + "/" + name;
}

TreeWalk::TreeWalk(std::string root, NameTest take, NameTest reserved, Console& console,
                   Lister list)
    : take_(std::move(take)),
      reserved_(std::move(reserved)),
      console_(console),
      list_(std::move(list)) {
  // The result is ignored: an unreadable root sets failed_ and leaves levels_ and files_ empty, so
  // the first next returns false.
  enter(root);
}

bool TreeWalk::skipped(const platform::DirectoryEntry& entry) const {
  // The dot test covers entries only, never the root, so a root named ".photos" is still walked.
  return entry.name.empty() || entry.name[0] == '.' || entry.hidden ||
         entry.kind == platform::EntryKind::Link || entry.kind == platform::EntryKind::Other ||
         (reserved_ && reserved_(entry.name));
}

bool TreeWalk::enter(const std::string& path) {
  platform::DirectoryId id;
  platform::Result r = list_(path, &listing_, &id);
  if (!r.ok()) {
    // The start directory, spelled "", is named "." in the message.
    console_.err(messages::name_error(path.empty() ? "." : path, r.text));
    failed_ = true;
    return false;
  }
  for (const Level& level : levels_) {
    if (level.id == id) {
      console_.err(messages::name_error(path, console_.text(MessageId::DirectoryMetTwice)));
      failed_ = true;
      listing_.clear();
      return false;
    }
  }
  Level level{path, id, {}};
  files_.clear();
  for (platform::DirectoryEntry& entry : listing_) {
    if (skipped(entry)) continue;
    if (entry.kind == platform::EntryKind::Directory)
      level.subdirectories.push_back(std::move(entry.name));
    else if (!take_ || take_(entry.name))
      files_.push_back(std::move(entry.name));
  }
  listing_.clear();
  listing_.shrink_to_fit();
  // Last first, so that each is taken from the back.
  std::sort(level.subdirectories.begin(), level.subdirectories.end(), std::greater<>());
  std::sort(files_.begin(), files_.end(), std::greater<>());
  files_.shrink_to_fit();
  current_ = path;
  levels_.push_back(std::move(level));
  return true;
}

bool TreeWalk::next(std::string* dir, std::string* name) {
  for (;;) {
    if (!files_.empty()) {
      *dir = current_;
      *name = std::move(files_.back());
      files_.pop_back();
      return true;
    }
    // The next subdirectory of the deepest level that has one left.
    while (!levels_.empty() && levels_.back().subdirectories.empty()) levels_.pop_back();
    if (levels_.empty()) return false;
    Level& level = levels_.back();
    // The level's path is used as it was spelled, so root "sub/" gives "sub/c".
    std::string sub = join_path(level.path, level.subdirectories.back());
    level.subdirectories.pop_back();
    // A failed enter adds no level and leaves files_ empty, so the loop moves on to the next
    // pending subdirectory.
    enter(sub);
  }
}
