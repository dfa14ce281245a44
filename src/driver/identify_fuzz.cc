// Fuzz target: arbitrary file contents through the format dispatch, as the
// Info mode reports them and as the Rename mode reads them; a BAD verdict
// without its fault (or an OK one with a fault) stops the run.
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "core/options.h"
#include "driver/identify_file.h"
#include "formats/input.h"
#include "formats/probe.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  // A copy of exactly the input's size, so an over-read is caught.
  unsigned char* copy = static_cast<unsigned char*>(std::malloc(size ? size : 1));
  if (size) std::memcpy(copy, data, size);
  Input in(copy, size);
  for (Mode mode : {Mode::Info, Mode::Rename}) {
    Options options;
    options.mode = mode;
    FileEntry entry;
    entry.name = "fuzz-input-that-does-not-exist.jpg";
    entry.size = static_cast<int64_t>(size);
    Report report;
    identify_data(entry, options, in, mode == Mode::Info ? &report : nullptr);

    // Every BAD verdict carries the fault that gave it; OK carries none.
    PictureFacts facts;
    ProbeContext ctx{in.rewound(), entry.name, facts, mode == Mode::Info ? &report : nullptr,
                     mode == Mode::Info};
    if (identify(ctx) && (facts.status == Verdict::Bad) != (facts.fault != Fault::None)) {
      std::abort();
    }
  }
  std::free(copy);
  return 0;
}
