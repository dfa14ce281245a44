/*
 * Keeps one PictureDirectory open at a time. Spellings of a directory are matched by its identity,
 * and each directory's template answer is carried across reopenings in a map keyed by that
 * identity.
 */
#include "driver/directory_walk.h"

#include "core/messages.h"

PictureDirectory* DirectoryWalk::enter(const std::string& path) {
  if (current_ && current_->path() == path) return current_.get();
  std::unique_ptr<platform::Directory> files;
  if (platform::Result r = open_(path, &files); !r.ok()) {
    failure_ = r;
    if (say_failures_ && failed_.insert(path).second)
      console_.err(messages::name_error(path.empty() ? "." : path, r.text));
    return nullptr;
  }
  // Another spelling of the directory worked now.
  if (current_ && files->id() == current_->id()) return current_.get();
  // leave() runs before the replacement so that the old directory's answer is saved first.
  leave();
  current_ = std::make_unique<PictureDirectory>(path, std::move(files));
  if (auto it = answers_.find(current_->id()); it != answers_.end())
    current_->template_answer = it->second;
  return current_.get();
}

void DirectoryWalk::leave() {
  if (current_ && current_->template_answer) answers_[current_->id()] = *current_->template_answer;
  current_.reset();
}
