#include "driver/file_list.h"

#include <cerrno>

bool FileList::next(std::string* name) {
  name->clear();
  if (ended_) return false;
  // Byte by byte from the stream's buffer: a name is taken as soon as its
  // separator has come, never after a wait for a block to fill.
  bool any = false;  // a byte or a separator of this name seen
  for (;;) {
    int c = std::getc(stream_);
    if (c == EOF) {
      ended_ = true;
      if (std::ferror(stream_)) {
        error_ = platform::failure(errno != 0 ? errno : EIO);
        return false;
      }
      if (!any) return false;
      break;
    }
    if (!started_) {
      started_ = true;
      if (c == 0xFF || c == 0xFE) {
        int second = std::getc(stream_);
        if (second == (c == 0xFF ? 0xFE : 0xFF)) {
          error_ = platform::Result{EILSEQ, UTF16_LIST};
          ended_ = true;
          return false;
        }
        if (second != EOF) std::ungetc(second, stream_);
      }
    }
    any = true;
    if (c == static_cast<unsigned char>(separator_)) break;
    name->push_back(static_cast<char>(c));
  }
  if (separator_ == '\n' && syntax_ == platform::PathSyntax::Windows && !name->empty() &&
      name->back() == '\r')
    name->pop_back();
  ++number_;
  return true;
}
