/*
 * Sends report text to an optional report and offers a file to each reader in turn. identify gives
 * every reader a fresh context over a rewound view, so one reader's reading position does not
 * carry into the next. All readers share the same name, facts and report, and the first that
 * returns true ends the search.
 */
#include "formats/probe.h"

#include <cstdarg>

#include "formats/bmp.h"
#include "formats/cr3.h"
#include "formats/exif.h"
#include "formats/gif.h"
#include "formats/heif.h"
#include "formats/jpeg.h"
#include "formats/jxl.h"
#include "formats/mag.h"
#include "formats/mng.h"
#include "formats/orf_rw2.h"
#include "formats/other_jpeg.h"
#include "formats/pict_pcx.h"
#include "formats/png.h"
#include "formats/raf.h"
#include "formats/tiff.h"
#include "formats/webp.h"
#include "formats/xcf.h"

namespace {

// The readers in the order in which they are offered a file.
constexpr ProbeFunction PROBES[] = {
    probe_png,  probe_mng,  probe_tiff, probe_exif, probe_jpeg,    probe_other_jpeg,
    probe_bmp,  probe_gif,  probe_pict, probe_pcx,  probe_mag,     probe_xcf,
    probe_heif, probe_webp, probe_jxl,  probe_raf,  probe_orf_rw2, probe_cr3,
};

}  // namespace

void ProbeContext::report(const char* format, ...) const {
  // Without a report the arguments are never formatted.
  if (out == nullptr) return;
  va_list ap;
  va_start(ap, format);
  out->vtextf(format, ap);
  va_end(ap);
}

void ProbeContext::report_label(std::string_view text, std::string_view bytes,
                                std::string_view tail) const {
  if (out == nullptr) return;
  out->text(text).bytes(bytes).text(tail).text("\t");
  // Runs only when reporting, so without a report the facts keep no label.
  facts.label.assign(text).append(bytes).append(tail);
}

bool identify(ProbeContext& ctx) {
  Input whole = ctx.in.rewound();
  unsigned char head[2];
  // A file shorter than two bytes skips this check and still goes to the readers.
  if (whole.read(head, 2) == 2 && head[0] == 'M' && head[1] == 'Z') return false;
  for (ProbeFunction probe : PROBES) {
    ProbeContext attempt{whole.rewound(), ctx.name, ctx.facts, ctx.out, ctx.examine_chunks};
    if (probe(attempt)) return true;
  }
  return false;
}
