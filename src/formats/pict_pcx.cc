// Two older formats.
//
// Macintosh PICT version 2, stored with its 512-byte file header: the size
// comes from the picture frame, then the opcodes are walked up to the
// end-of-picture opcode (pict_opcodes.h); data that runs past the end of the
// file or does not hold together gives the verdict BAD. Values are
// big-endian.
//
// PC Paintbrush (PCX): recognised from its 128-byte header alone; the pixel
// data is not examined. Values are little-endian.
#include "formats/pict_pcx.h"

#include "formats/pict_opcodes.h"

namespace {

// ---- PICT ----

constexpr size_t PICT_FILE_HEADER_SIZE = 512;
constexpr uint32_t PICT_VERSION_2 = 0x001102FF;  // version opcode 0x0011, version 0x02FF
// The picture frame, after the file header and the picture's size word.
constexpr uint64_t PICT_FRAME_AT = PICT_FILE_HEADER_SIZE + 2;

// QuickDraw coordinates are signed 16-bit numbers.
bool read_coordinate(Input& in, int32_t* v) {
  uint32_t u = 0;
  bool ok = in.read_be16(&u);
  *v = static_cast<int16_t>(static_cast<uint16_t>(u));
  return ok;
}

bool all_zero(const unsigned char* p, size_t n) {
  for (size_t i = 0; i < n; ++i) {
    if (p[i] != 0) return false;
  }
  return true;
}

// ---- PCX ----

constexpr size_t PCX_HEADER_SIZE = 128;
constexpr size_t PCX_FILLER = 74;
constexpr uint64_t PCX_WINDOW_AT = 4;  // x and y minimum, then maximum

}  // namespace

bool probe_pict(ProbeContext& ctx) {
  Input& in = ctx.in;
  unsigned char header[PICT_FILE_HEADER_SIZE];
  if (!in.read_exact(header, sizeof header) || !all_zero(header, sizeof header)) return false;

  uint32_t picture_size = 0;
  if (!in.read_be16(&picture_size) || picture_size == 0) return false;
  int32_t top = 0, left = 0, bottom = 0, right = 0;
  uint32_t version = 0;
  if (!read_coordinate(in, &top) || !read_coordinate(in, &left) || !read_coordinate(in, &bottom) ||
      !read_coordinate(in, &right) || !in.read_be32(&version) || version != PICT_VERSION_2) {
    return false;
  }

  PictureFacts& e = ctx.facts;
  e.format = Format::Pict;
  // A frame whose right or bottom edge lies at or before its left or top
  // edge gives no picture.
  bool frame_ok = e.set_computed_size(int64_t{right} - left, int64_t{bottom} - top);
  ctx.report_name();
  ctx.report_label("Macintosh PICT:");
  ctx.report("Version 0x%08x\t", version);
  ctx.report("%ux%upixels\t", e.width, e.height);
  // The picture starts at position 512, so its version 2 opcodes lie at
  // even positions of the file.
  uint64_t opcode_at = 0;
  Fault walk = walk_pict_opcodes(in, 2, &opcode_at);
  if (!frame_ok) e.fail(Fault::BadDimensions, PICT_FRAME_AT);
  if (walk != Fault::None) e.fail(walk, opcode_at);
  if (frame_ok && walk == Fault::None) e.pass();
  ctx.report_verdict();
  return true;
}

bool probe_pcx(ProbeContext& ctx) {
  Input& in = ctx.in;
  unsigned char h[PCX_HEADER_SIZE];
  if (!in.read_exact(h, sizeof h)) return false;

  const unsigned manufacturer = h[0], version = h[1], encoding = h[2], bits = h[3];
  if (version > 5) return false;
  if (encoding > 1) return false;
  if (bits != 1 && bits != 2 && bits != 4 && bits != 8) return false;
  if (h[64] != 0) return false;  // reserved
  if (!all_zero(h + PCX_FILLER, PCX_HEADER_SIZE - PCX_FILLER)) return false;

  const unsigned char* window = h + PCX_WINDOW_AT;
  const int32_t x_min = static_cast<int32_t>(le16(window));
  const int32_t y_min = static_cast<int32_t>(le16(window + 2));
  const int32_t x_max = static_cast<int32_t>(le16(window + 4));
  const int32_t y_max = static_cast<int32_t>(le16(window + 6));
  const unsigned planes = h[65];

  PictureFacts& e = ctx.facts;
  e.format = Format::Pcx;
  bool window_ok = e.set_computed_size(int64_t{x_max} - x_min + 1, int64_t{y_max} - y_min + 1);
  ctx.report_name();
  ctx.report_label("PC Paintbrush image:");
  if (manufacturer == 0x0A) ctx.report("ZSoftPCX\t");
  ctx.report("%ux%upixels\t", e.width, e.height);
  ctx.report("%dbits\t", static_cast<int>(bits * planes));

  // A window whose maximum lies before its minimum gives no picture.
  if (window_ok) {
    e.pass();
  } else {
    e.fail(Fault::BadDimensions, PCX_WINDOW_AT);
  }
  ctx.report_verdict();
  return true;
}
