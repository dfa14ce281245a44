// The bytes of one picture file, opened once per argument. A small file is
// read into a buffer that the caller owns and lends for every file, so
// that no memory is mapped or allocated per file; a large one is mapped
// read-only, so that its pages are the system's cache and not the
// program's memory. The file's status comes from the same open file, so
// it cannot belong to another.
#pragma once

#include <cstddef>
#include <memory>
#include <string>
#include <type_traits>

#include "platform/platform.h"

namespace platform {

// The reusable buffer for small files. It grows to the largest small file
// read and keeps that size.
class ReadBuffer {
 public:
  // Room for `size` bytes; the old bytes are not kept.
  unsigned char* room(size_t size) {
    if (size > capacity_) {
      bytes_.reset(new unsigned char[size]);
      capacity_ = size;
    }
    return bytes_.get();
  }

 private:
  std::unique_ptr<unsigned char[]> bytes_;
  size_t capacity_ = 0;
};

class InputFile {
 public:
  // Files of this size and larger are mapped, smaller ones read.
  static constexpr size_t MAP_THRESHOLD = 256 * 1024;

  InputFile() = default;
  ~InputFile();
  InputFile(const InputFile&) = delete;
  InputFile& operator=(const InputFile&) = delete;

  // Opens a regular file of `dir` and makes its bytes available, reading a
  // small one into `buffer` (which must outlive the use of the bytes);
  // fills `status`. Fails for anything else (directories, pipes: never
  // waited on).
  Result open(Directory& dir, const std::string& name, FileStatus* status, ReadBuffer* buffer) {
    return dir.open_input(name, this, status, buffer);
  }
  void close();

  // For the directories: takes an open regular file of `size` bytes (the
  // system's handle, which the InputFile closes) and maps or reads it.
  Result adopt(intptr_t handle, size_t size, ReadBuffer* buffer);
  // For a directory in memory: offers bytes that it holds, as they are.
  void lend(const unsigned char* data, size_t size) {
    close();
    data_ = data;
    size_ = size;
  }

  // Calls `reader(data, size)` with the file's bytes. A mapped file that
  // another process cuts short meanwhile would fault on the pages past its
  // new end: those read as zeros instead, and `reader` is called again
  // with the bytes the file still holds, so that what it finds is about
  // the file as it now is. The last call's findings stand.
  template <typename Reader>
  void read(Reader&& reader) {
    read_guarded(
        [](void* r, const unsigned char* data, size_t size) {
          (*static_cast<std::remove_reference_t<Reader>*>(r))(data, size);
        },
        &reader);
  }

  const unsigned char* data() const { return data_; }
  size_t size() const { return size_; }

 private:
  // Where `size` bytes that are read go: the lent buffer for a small file,
  // an own copy for a large one that could not be mapped.
  unsigned char* destination(size_t size, ReadBuffer* buffer) {
    if (size < MAP_THRESHOLD) return buffer->room(size);
    copy_.resize(size);
    return reinterpret_cast<unsigned char*>(copy_.data());
  }
  void read_guarded(void (*call)(void*, const unsigned char*, size_t), void* reader);

  const unsigned char* data_ = nullptr;
  size_t size_ = 0;         // bytes offered to readers
  size_t mapped_size_ = 0;  // 0 when the bytes are in the buffer
  intptr_t handle_ = -1;    // kept open while mapped
  std::string copy_;        // a large file that cannot be mapped
};

}  // namespace platform
