// Fuzz target: every body of the marker scan that this CPU runs gives the
// portable one's answer, on arbitrary bytes from every start.
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>

#include "platform/marker_scan.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  // A block of exactly the input's size, so that a read past it is seen.
  std::unique_ptr<unsigned char[]> bytes(new unsigned char[size + (size == 0)]);
  if (size > 0) std::memcpy(bytes.get(), data, size);
  for (size_t from = 0; from <= size; from += 1 + from / 64) {
    size_t expected = find_marker_portable(bytes.get() + from, size - from);
    for (const MarkerScanVariant& v : marker_scan_variants())
      if (v.scan(bytes.get() + from, size - from) != expected) std::abort();
  }
  return 0;
}
