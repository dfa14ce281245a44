// Fuzz target: arbitrary file contents through the format dispatch, as the
// Info mode reports them and as the Rename mode reads them.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "driver/file_entry.h"
#include "formats/input.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static std::FILE* sink = std::fopen("/dev/null", "w");
  // A copy of exactly the input's size, so an over-read is caught.
  unsigned char* copy = static_cast<unsigned char*>(std::malloc(size ? size : 1));
  if (size) std::memcpy(copy, data, size);
  Input in(copy, size);
  for (Mode mode : {Mode::Info, Mode::Rename}) {
    RunOptions options;
    options.mode = mode;
    options.date_source = 1;  // never touch a file's time from here
    FileEntry entry;
    entry.name = "fuzz-input-that-does-not-exist.jpg";
    entry.size = static_cast<int64_t>(size);
    identify_data(entry, options, in, sink);
  }
  std::free(copy);
  return 0;
}
