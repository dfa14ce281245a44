/*
 * Planned renames are tracked in two sets that override the directory's answer.
 */
#include "rename/planned_names.h"

bool PlannedNames::exists(platform::Directory& dir, const std::string& name) const {
  if (taken_.count(name) != 0) return true;
  if (freed_.count(name) != 0) return false;
  return dir.exists(name);
}

void PlannedNames::move(const std::string& from, const std::string& to) {
  taken_.erase(from);
  freed_.insert(from);
  // Erasing after inserting leaves a self-rename taken.
  freed_.erase(to);
  taken_.insert(to);
}
