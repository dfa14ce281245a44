// The walk of --recursive: the files of a directory tree, depth first.
// Each directory gives its files in byte order, then its subdirectories
// in byte order. Links are never followed; dot entries, hidden or system
// entries (Windows) and the names the program keeps for its own files are
// passed over. A directory that cannot be read is said once and the walk
// goes on; one already on the path (a bind mount of a parent) is said
// and not walked again. What the walk holds is the listing of the
// directory worked now and the subdirectories still to come on each level
// of the path: bounded by the path, never by the size of the tree.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "core/console.h"
#include "platform/platform.h"

class TreeWalk {
 public:
  using Lister = std::function<platform::Result(
      const std::string&, std::vector<platform::DirectoryEntry>*, platform::DirectoryId*)>;
  // A test of a name: whether it is one of the program's own; whether a
  // file is taken (a wildcard's match).
  using NameTest = std::function<bool(std::string_view)>;

  // Walks the tree under `root` ("" for the directory the run started in),
  // taking the files that `take` takes (null: all).
  TreeWalk(std::string root, NameTest take, NameTest reserved, Console& console,
           Lister list = platform::list_directory);

  // The next file: the path of its directory as the walk spells it (the
  // root, then "/<name>" for each level) and its name there. False at the
  // end of the tree.
  bool next(std::string* dir, std::string* name);

  // The directory worked now, for the progress line.
  const std::string& current_directory() const { return current_; }

  // Whether a directory could not be read or was met twice: the run ends
  // with the exit code of a word passed over.
  bool failed() const { return failed_; }

 private:
  struct Level {
    std::string path;
    platform::DirectoryId id;
    std::vector<std::string> subdirectories;  // still to come, last first
  };

  // Lists `path` and makes it the directory worked now; false when it
  // cannot be read or is already on the path.
  bool enter(const std::string& path);
  bool skipped(const platform::DirectoryEntry& entry) const;

  NameTest take_;
  NameTest reserved_;
  Console& console_;
  Lister list_;
  std::vector<Level> levels_;
  std::string current_;
  std::vector<std::string> files_;  // of the directory worked now, last first
  std::vector<platform::DirectoryEntry> listing_;
  bool failed_ = false;
};

// `dir` and `name` joined by "/" ("" stands for the start directory).
std::string join_path(const std::string& dir, const std::string& name);
