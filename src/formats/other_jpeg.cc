// A JPEG whose first segment is neither a JFIF or JFXX APP0 nor an Exif
// APP1: an Adobe APP14, an ICC profile (APP2), Photoshop data (APP13), a
// comment, tables right after SOI, a lossless frame. With an Exif APP1
// anywhere before the scan, the line is the Exif reader's: its items
// from that block, then what the walk shows. Without one it is "JPEG:\t"
// and what the walk shows. The walk from SOI gives the verdict.
#include "formats/other_jpeg.h"

#include "formats/exif.h"
#include "formats/jpeg.h"

bool probe_other_jpeg(ProbeContext& ctx) {
  Input& in = ctx.in;
  unsigned char head[3];
  if (!in.read_exact(head, sizeof head) || be16(head) != JPEG_SOI || head[2] != 0xFF) {
    return false;
  }

  Input exif;
  uint64_t exif_at = 0;
  bool has_exif = find_exif_segment(in.rewound(), &exif, &exif_at);
  ctx.report_name();
  MarkerWalkSettings settings{false, !has_exif};
  if (has_exif) {
    ctx.facts.format = Format::Exif;
    ctx.report_label("Exif(JPEG):");
    if (!report_exif_segment(ctx, exif, exif_at)) return true;
  } else {
    ctx.facts.format = Format::Jpeg;
    ctx.report_label("JPEG:");
  }

  MarkerWalkResult walk = walk_after_soi(ctx, settings);
  if (walk.restarts > 0) ctx.report(MessageId::JpegRestartInterval);
  ctx.report_verdict();
  return true;
}
