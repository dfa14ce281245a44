// Input: a bounded, stdio-like reader over a file's bytes. Every reader of
// picture data goes through it; nothing reads past the end it was given.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>

#include "platform/marker_scan.h"

// A file too large to be held whole is offered in windows: a long forward
// search (Input::find_marker) tells it where it has got to, so that the
// window there is brought in, the next one asked for and those behind let
// go. Any byte may still be read at any time; one that was let go is
// brought in again.
class InputWindows {
 public:
  // Called with a position inside the file's bytes; returns how many bytes
  // from there are in the same window (at least one).
  virtual size_t reach(const unsigned char* at) = 0;

 protected:
  ~InputWindows() = default;
};

class Input {
 public:
  Input() = default;
  Input(const unsigned char* data, size_t size, InputWindows* windows = nullptr)
      : data_(data), size_(size), windows_(windows) {}

  size_t size() const { return size_; }
  size_t tell() const { return pos_; }
  size_t remaining() const { return size_ - pos_; }
  bool at_end() const { return pos_ >= size_; }

  // The same bytes, read again from the start.
  Input rewound() const { return Input(data_, size_, windows_); }

  // A view of `length` bytes from `offset` (cut at the end of this input).
  Input slice(size_t offset, size_t length) const {
    if (offset > size_) offset = size_;
    if (length > size_ - offset) length = size_ - offset;
    return Input(data_ + offset, length, windows_);
  }

  // Next byte, or -1 at the end.
  int getc() { return pos_ < size_ ? data_[pos_++] : -1; }
  // Next byte without moving, or -1 at the end.
  int peek() const { return pos_ < size_ ? data_[pos_] : -1; }

  // Copies up to n bytes to dst; returns how many were copied.
  size_t read(void* dst, size_t n) {
    if (n > remaining()) n = remaining();
    if (n > 0) std::memcpy(dst, data_ + pos_, n);
    pos_ += n;
    return n;
  }
  // Copies exactly n bytes, or copies what there is and returns false.
  bool read_exact(void* dst, size_t n) { return read(dst, n) == n; }

  // Appends up to n bytes to `out`; returns how many were appended.
  size_t read_append(std::string* out, size_t n) {
    if (n > remaining()) n = remaining();
    out->append(reinterpret_cast<const char*>(data_ + pos_), n);
    pos_ += n;
    return n;
  }

  // Moves to an absolute position. A position past the end moves to the
  // end and returns false.
  bool seek(uint64_t pos) {
    if (pos > size_) {
      pos_ = size_;
      return false;
    }
    pos_ = static_cast<size_t>(pos);
    return true;
  }
  // Moves forward n bytes; past the end moves to the end and returns false.
  bool skip(uint64_t n) {
    if (n > remaining()) {
      pos_ = size_;
      return false;
    }
    pos_ += static_cast<size_t>(n);
    return true;
  }

  // Moves to the next occurrence of `byte` at or after the position and
  // returns true; without one moves to the end and returns false. Runs at
  // memchr speed.
  bool find(unsigned char byte) {
    if (pos_ >= size_) return false;
    const void* hit = std::memchr(data_ + pos_, byte, size_ - pos_);
    if (hit == nullptr) {
      pos_ = size_;
      return false;
    }
    pos_ = static_cast<size_t>(static_cast<const unsigned char*>(hit) - data_);
    return true;
  }

  // Moves to the next 0xFF that is not followed by 0x00 (a stuffed byte of
  // entropy-coded JPEG data), or that is the last byte, and returns true;
  // without one moves to the end and returns false. Goes window by window
  // through a file offered in windows.
  bool find_marker() {
    while (pos_ < size_) {
      size_t n = remaining();
      if (windows_ != nullptr) n = std::min(n, windows_->reach(data_ + pos_));
      // One byte more than the window where there is one, for the byte
      // after a 0xFF at its end.
      size_t look = n < remaining() ? n + 1 : n;
      size_t at = ::find_marker(data_ + pos_, look);
      if (at < n) {
        pos_ += at;
        return true;
      }
      pos_ += n;
    }
    return false;
  }

  // Fixed-order integers. Missing bytes read as 0 and the result is false.
  bool read_u8(uint32_t* v) {
    int c = getc();
    *v = c < 0 ? 0 : static_cast<uint32_t>(c);
    return c >= 0;
  }
  bool read_be16(uint32_t* v) { return read_n(2, true, v); }
  bool read_be32(uint32_t* v) { return read_n(4, true, v); }
  bool read_le16(uint32_t* v) { return read_n(2, false, v); }
  bool read_le32(uint32_t* v) { return read_n(4, false, v); }

 private:
  bool read_n(size_t n, bool big_endian, uint32_t* v) {
    unsigned char b[4] = {0, 0, 0, 0};
    bool ok = read_exact(b, n);
    uint32_t r = 0;
    for (size_t i = 0; i < n; ++i) {
      size_t k = big_endian ? i : n - 1 - i;
      r = (r << 8) | b[k];
    }
    *v = r;
    return ok;
  }

  const unsigned char* data_ = nullptr;
  size_t size_ = 0;
  size_t pos_ = 0;
  InputWindows* windows_ = nullptr;
};

// Integers from bytes already copied out of a file, in a fixed order.
inline uint32_t be16(const unsigned char* p) { return (uint32_t{p[0]} << 8) | p[1]; }
inline uint32_t le16(const unsigned char* p) { return (uint32_t{p[1]} << 8) | p[0]; }
inline uint32_t be32(const unsigned char* p) {
  return (uint32_t{p[0]} << 24) | (uint32_t{p[1]} << 16) | (uint32_t{p[2]} << 8) | p[3];
}
inline uint32_t le32(const unsigned char* p) {
  return (uint32_t{p[3]} << 24) | (uint32_t{p[2]} << 16) | (uint32_t{p[1]} << 8) | p[0];
}
