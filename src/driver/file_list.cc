#include "driver/file_list.h"

#include <cerrno>
#include <cstring>

bool FileList::fill() {
  if (ended_) return false;
  at_ = 0;
  end_ = std::fread(block_, 1, sizeof block_, stream_);
  if (end_ == 0) {
    ended_ = true;
    if (std::ferror(stream_)) error_ = platform::failure(errno != 0 ? errno : EIO);
    return false;
  }
  if (!started_) {
    started_ = true;
    // A lone first byte of a mark is read with the next block.
    if (end_ == 1 && (block_[0] == '\xFF' || block_[0] == '\xFE')) {
      size_t more = std::fread(block_ + 1, 1, sizeof block_ - 1, stream_);
      end_ += more;
    }
    if (end_ >= 2 && ((block_[0] == '\xFF' && block_[1] == '\xFE') ||
                      (block_[0] == '\xFE' && block_[1] == '\xFF'))) {
      error_ = platform::Result{EILSEQ, UTF16_LIST};
      ended_ = true;
      end_ = 0;
      return false;
    }
  }
  return true;
}

bool FileList::next(std::string* name) {
  name->clear();
  bool any = false;  // bytes or a separator seen for this name
  for (;;) {
    if (at_ == end_ && !fill()) {
      if (!error_.ok() || !any) return false;
      break;
    }
    const char* from = block_ + at_;
    const void* found = std::memchr(from, separator_, end_ - at_);
    if (found == nullptr) {
      name->append(from, end_ - at_);
      at_ = end_;
      any = true;
      continue;
    }
    size_t length = static_cast<const char*>(found) - from;
    name->append(from, length);
    at_ += length + 1;
    break;
  }
  if (separator_ == '\n' && syntax_ == platform::PathSyntax::Windows && !name->empty() &&
      name->back() == '\r')
    name->pop_back();
  ++number_;
  return true;
}
