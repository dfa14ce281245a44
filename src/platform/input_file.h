// The bytes of one picture file, opened once per argument. A small file is
// read into a buffer that the caller owns and lends for every file, so
// that no memory is mapped or allocated per file. Of a large one only its
// head is read at first, into the same buffer, so that a file that no
// reader recognises costs no more than that; the whole is mapped read-only
// when a reader asks for it (load_whole), so that its pages are the
// system's cache and not the program's memory, and are entered only as
// the reader reaches them: a reader of headers touches only their pages,
// and a search through the whole (Input::find_marker) goes one window at
// a time, the window it reaches brought in at once, the next one asked
// for, and those behind it let go, so that a big file holds about one
// window of memory. The file's status comes from the same open file,
// so it cannot belong to another.
#pragma once

#include <cstddef>
#include <memory>
#include <string>
#include <type_traits>

#include "platform/input.h"
#include "platform/platform.h"

namespace platform {

// The windows of a mapped file (see InputWindows).
class MappedWindows final : public InputWindows {
 public:
  // Measured over JPEGs of 1-60 MB: windows of 1 MiB held about 1 MB more
  // at the peak for no time gained; 128 KiB ones were no leaner.
  static constexpr size_t WINDOW_SIZE = 256 * 1024;

  void start(const unsigned char* base, size_t size) {
    base_ = base;
    size_ = size;
    current_ = NONE;
    released_ = 0;
  }
  size_t reach(const unsigned char* at) override;

 private:
  static constexpr size_t NONE = ~size_t{0};
  // Asks the system for the pages now (`wait`), or to read them ahead.
  static void bring_in(const unsigned char* at, size_t size, bool wait);
  // Lets the pages go from the program's memory (they stay cached).
  static void let_go(const unsigned char* at, size_t size);

  const unsigned char* base_ = nullptr;
  size_t size_ = 0;
  size_t current_ = NONE;  // the window last reached
  size_t released_ = 0;    // bytes from the start that were let go
};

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
  // What is read of a large file before a reader recognises it.
  static constexpr size_t HEAD_SIZE = 64 * 1024;

  InputFile() = default;
  ~InputFile();
  InputFile(const InputFile&) = delete;
  InputFile& operator=(const InputFile&) = delete;

  // Opens a regular file of `dir` and makes its bytes available, reading a
  // small one into `buffer` (which must outlive the use of the bytes);
  // fills `status`. Fails for anything else (directories, pipes: never
  // waited on), and for a link unless `links` follows it.
  Result open(Directory& dir, const std::string& name, FileStatus* status, ReadBuffer* buffer,
              Links links = Links::Follow) {
    return dir.open_input(name, links, this, status, buffer);
  }
  void close();

  // For the directories: takes an open regular file of `size` bytes (the
  // system's handle, which the InputFile closes) and reads it, or of a
  // large one its head.
  Result adopt(intptr_t handle, size_t size, ReadBuffer* buffer);
  // The windows of a mapped file, for Input; null when the bytes are in
  // memory.
  InputWindows* windows() { return mapped_size_ != 0 ? &windows_ : nullptr; }
  // Whether the bytes offered are the whole file, not only its head.
  bool whole() const { return whole_; }
  // Makes the whole file available: maps it, or where it cannot be mapped
  // reads it into memory of its own. ENOMEM when there is not room for it.
  Result load_whole();
  // For a directory in memory: offers bytes that it holds, as they are.
  void lend(const unsigned char* data, size_t size) {
    close();
    data_ = data;
    size_ = whole_size_ = size;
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
  void read_guarded(void (*call)(void*, const unsigned char*, size_t), void* reader);
  // The system's side: reads up to `size` bytes at the handle's position,
  // fewer when the file ends first (it shrank) or cannot be read; closes
  // the handle.
  static size_t read_up_to(intptr_t handle, unsigned char* to, size_t size);
  static void close_handle(intptr_t handle);

  const unsigned char* data_ = nullptr;
  size_t size_ = 0;         // bytes offered to readers
  size_t whole_size_ = 0;   // the file's size when it was opened
  bool whole_ = true;       // false while only the head is offered
  size_t mapped_size_ = 0;  // 0 when the bytes are in the buffer
  intptr_t handle_ = -1;    // kept open while mapped
  std::string copy_;        // a large file that cannot be mapped
  MappedWindows windows_;
};

}  // namespace platform
