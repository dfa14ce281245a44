#include "rename/undo_file.h"

#include <cerrno>
#include <cstdio>

platform::Result UndoFile::create(std::shared_ptr<platform::Directory> dir, std::time_t when) {
  dir_ = std::move(dir);
  platform::Result r = platform::failure(EEXIST);
  for (int attempt = 0; attempt < 60; ++attempt, ++when) {
    std::tm t{};
    if (!platform::to_local(when, &t)) return platform::failure(EINVAL);
    char name[96];
    std::snprintf(name, sizeof name, "U%04d%02d%02d%02d%02d%02d.BAT", t.tm_year + 1900,
                  t.tm_mon + 1, t.tm_mday, t.tm_hour, t.tm_min, t.tm_sec);
    r = dir_->create_new(name, &file_);
    if (!r.ok()) {
      if (platform::is_exists_error(r)) continue;
      return r;
    }
    name_ = name;
    char header[64];
    std::snprintf(header, sizeof header, "rem %04d/%02d/%02d %02d:%02d:%02d\r\n\r\n",
                  t.tm_year + 1900, t.tm_mon + 1, t.tm_mday, t.tm_hour, t.tm_min, t.tm_sec);
    r = file_->write(header);
    if (!r.ok()) {
      // A file without its header holds nothing worth keeping.
      file_->close();
      file_.reset();
      dir_->remove_file(name_);
      name_.clear();
    }
    return r;
  }
  return r;
}

platform::Result UndoFile::add(std::string_view new_name, std::string_view old_name) {
  std::string line = "ren ";
  line.append(new_name).append(" ").append(old_name).append("\r\n");
  if (!is_open()) return platform::failure(EBADF);
  before_last_ = file_->size();
  platform::Result r = file_->write(line);
  // A line cut short by a full disk would rename to its first bytes.
  if (!r.ok()) file_->truncate(before_last_);
  return r;
}

platform::Result UndoFile::take_back() {
  if (!is_open()) return platform::failure(EBADF);
  return file_->truncate(before_last_);
}
