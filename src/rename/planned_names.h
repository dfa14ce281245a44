// The names of one directory as a dry run (-n) plans them: a name that an
// earlier planned rename gives a picture counts as taken, and a name that
// it takes away counts as free, while the directory itself stays as it is.
#pragma once

#include <set>
#include <string>

#include "platform/platform.h"

class PlannedNames {
 public:
  // Whether a file of this name would exist at this point of the plan.
  bool exists(platform::Directory& dir, const std::string& name) const;
  // Plans the rename of `from` to `to`.
  void move(const std::string& from, const std::string& to);

 private:
  std::set<std::string> taken_;  // names that planned renames give
  std::set<std::string> freed_;  // names that planned renames take away
};
