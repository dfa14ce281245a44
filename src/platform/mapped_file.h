// A whole file mapped read-only into memory, opened once per argument.
#pragma once

#include <cstddef>
#include <string>

namespace platform {

class MappedFile {
 public:
  MappedFile() = default;
  ~MappedFile();
  MappedFile(const MappedFile&) = delete;
  MappedFile& operator=(const MappedFile&) = delete;

  // Opens and maps a regular file. False when it cannot be opened or read.
  bool open(const std::string& name);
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
