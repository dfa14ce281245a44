// The parts of InputFile that are the same on every system.
#include "platform/input_file.h"

#include <algorithm>

namespace platform {

Result InputFile::adopt(intptr_t handle, size_t size, ReadBuffer* buffer) {
  close();
  // A small file whole; of a large one the head, up to what it now holds.
  size_t want = size < MAP_THRESHOLD ? size : HEAD_SIZE;
  unsigned char* to = buffer->room(want);
  data_ = to;
  size_ = read_up_to(handle, to, want);
  whole_size_ = size;
  if (size < MAP_THRESHOLD || size_ < want) {
    close_handle(handle);
    return Result::done();
  }
  // Kept for the rest, and to learn the size again should the file shrink.
  handle_ = handle;
  whole_ = false;
  return Result::done();
}

size_t MappedWindows::reach(const unsigned char* at) {
  size_t offset = static_cast<size_t>(at - base_);
  size_t window = offset / WINDOW_SIZE;
  size_t window_end = std::min(size_, (window + 1) * WINDOW_SIZE);
  if (window != current_) {
    current_ = window;
    size_t begin = window * WINDOW_SIZE;
    // Everything before the window is let go, once, before the window is
    // brought in: at most one window is the program's at a time.
    if (begin > released_) {
      let_go(base_ + released_, begin - released_);
      released_ = begin;
    }
    bring_in(base_ + begin, window_end - begin, true);
    if (window_end < size_) {
      bring_in(base_ + window_end, std::min(WINDOW_SIZE, size_ - window_end), false);
    }
  }
  return window_end - offset;
}

}  // namespace platform
