// Fuzz target: arbitrary file contents through the format dispatch, as the
// Info mode reports them and as the Rename mode reads them; a BAD verdict
// without its fault (or an OK one with a fault) stops the run.
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "driver/identify_file.h"
#include "formats/probe.h"
#include "platform/input.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  // A copy of exactly the input's size, so an over-read is caught.
  unsigned char* copy = static_cast<unsigned char*>(std::malloc(size ? size : 1));
  if (size) std::memcpy(copy, data, size);
  Input in(copy, size);
  for (bool reporting : {true, false}) {
    FileEntry entry;
    entry.name = "fuzz-input-that-does-not-exist.jpg";
    entry.size = static_cast<int64_t>(size);
    Report report;
    PictureFacts facts;
    bool found = identify_data(entry, in, reporting ? &report : nullptr, &facts);

    // Every BAD verdict carries the fault that gave it; OK carries none.
    if (found && (facts.status == Verdict::Bad) != (facts.fault != Fault::None)) std::abort();
  }
  std::free(copy);
  return 0;
}
