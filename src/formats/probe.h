// The contract shared by the format readers (probes).
//
// A probe gets a rewound view of the already-open file. It returns false,
// having printed nothing and changed nothing, when the file does not carry
// its signature. Otherwise it sets `format`, `width`, `height` and `status`
// in the entry and returns true, whatever the verdict; in Info mode it
// prints the file's whole report line to `out`:
//   "<name>:\t<label>:\t<items...>OK\n"   (or "BAD\n")
#pragma once

#include <cstdarg>
#include <cstdio>

#include "driver/file_entry.h"
#include "driver/run_options.h"
#include "formats/input.h"

struct ProbeContext {
  FileEntry& entry;
  const RunOptions& options;
  Input in;          // the whole file, read from its first byte
  std::FILE* out;    // report stream (standard output)

  bool info() const { return options.mode == Mode::Info; }

  // printf to the report, in Info mode only.
  void report(const char* format, ...) const __attribute__((format(printf, 2, 3))) {
    if (!info()) return;
    va_list ap;
    va_start(ap, format);
    std::vfprintf(out, format, ap);
    va_end(ap);
  }
  // Writes bytes taken from the file as they are, in Info mode only.
  void report_bytes(const void* data, size_t n) const {
    if (info() && n > 0) std::fwrite(data, 1, n, out);
  }
  // The verdict that ends most report lines.
  void report_verdict() const { report(entry.status ? "OK\n" : "BAD\n"); }
};

using ProbeFunction = bool (*)(ProbeContext& ctx);

bool probe_png(ProbeContext& ctx);
bool probe_mng(ProbeContext& ctx);
bool probe_tiff(ProbeContext& ctx);
bool probe_exif(ProbeContext& ctx);
bool probe_jpeg(ProbeContext& ctx);
bool probe_bmp(ProbeContext& ctx);
bool probe_gif(ProbeContext& ctx);
bool probe_pict(ProbeContext& ctx);
bool probe_pcx(ProbeContext& ctx);
bool probe_mag(ProbeContext& ctx);
bool probe_xcf(ProbeContext& ctx);

// The readers in the order in which they are offered a file.
inline constexpr ProbeFunction PROBES[] = {
    probe_png, probe_mng,  probe_tiff, probe_exif, probe_jpeg, probe_bmp,
    probe_gif, probe_pict, probe_pcx,  probe_mag,  probe_xcf,
};
