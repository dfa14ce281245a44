// The bytes of one picture file, opened once per argument: mapped
// read-only into memory, or read when it cannot be mapped. The file's
// status comes from the same open file, so it cannot belong to another.
#pragma once

#include <cstddef>
#include <string>

#include "platform/platform.h"

namespace platform {

class InputFile {
 public:
  InputFile() = default;
  ~InputFile();
  InputFile(const InputFile&) = delete;
  InputFile& operator=(const InputFile&) = delete;

  // Opens a regular file and makes its bytes available; fills `status`.
  // Fails for anything else (directories, pipes: never waited on).
  Result open(const std::string& name, FileStatus* status);
  void close();

  const unsigned char* data() const { return data_; }
  size_t size() const { return size_; }

 private:
  const unsigned char* data_ = nullptr;
  size_t size_ = 0;
  bool mapped_ = false;
  std::string copy_;  // used when the file cannot be mapped
};

}  // namespace platform
