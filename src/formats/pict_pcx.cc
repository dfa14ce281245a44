// Two older formats.
//
// Macintosh PICT version 2, stored with its 512-byte file header: the size
// comes from the picture frame, then the opcodes are walked up to the
// end-of-picture opcode. Only the opcodes below are understood; any other
// ends the walk with the verdict BAD. Values are big-endian.
//
// PC Paintbrush (PCX): recognised from its 128-byte header alone; the pixel
// data is not examined. Values are little-endian.
#include "formats/pict_pcx.h"

namespace {

// ---- PICT ----

constexpr size_t PICT_FILE_HEADER_SIZE = 512;
constexpr uint32_t PICT_VERSION_2 = 0x001102FF;  // version opcode 0x0011, version 0x02FF

namespace opcode {
constexpr uint32_t NOP = 0x0000;
constexpr uint32_t CLIP = 0x0001;            // a region
constexpr uint32_t DEF_HILITE = 0x001E;      // no data
constexpr uint32_t DIRECT_BITS_RECT = 0x009A;
constexpr uint32_t SHORT_COMMENT = 0x00A0;   // 2-byte kind
constexpr uint32_t LONG_COMMENT = 0x00A1;    // 2-byte kind, 2-byte size, data
constexpr uint32_t END_OF_PICTURE = 0x00FF;
constexpr uint32_t HEADER = 0x0C00;          // 24 bytes of version 2 header data
}  // namespace opcode

// Bytes of a DirectBitsRect before its destination rectangle: base address,
// pixel map and source rectangle.
constexpr size_t DIRECT_BITS_PREFIX = 58;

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

// Skips the data of a DirectBitsRect: the rows of the destination
// rectangle, each a 2-byte byte count and that many bytes. False when the
// file ends inside it.
bool skip_direct_pixels(Input& in) {
  int32_t top = 0, bottom = 0;
  uint32_t transfer_mode = 0;
  if (!in.skip(DIRECT_BITS_PREFIX) || !read_coordinate(in, &top) || !in.skip(2) ||
      !read_coordinate(in, &bottom) || !in.skip(2) || !in.read_be16(&transfer_mode)) {
    return false;
  }
  // Each row consumes at least 2 bytes, so the loop ends with the file.
  for (int32_t row = top; row < bottom; ++row) {
    uint32_t count = 0;
    if (!in.read_be16(&count) || !in.skip(count)) return false;
  }
  return true;
}

// Walks the opcodes from the reading position. True when the
// end-of-picture opcode is reached.
bool walk_opcodes(Input& in) {
  for (;;) {
    // An opcode cut short by the end of the file is not one of the table.
    uint32_t op = 0;
    if (!in.read_be16(&op)) return false;
    uint32_t size = 0;
    bool ok = true;
    switch (op) {
      case opcode::NOP:
        // Moves on by one byte only, so that a pad byte after odd-length
        // data is passed: the second zero byte starts the next opcode.
        in.seek(in.tell() - 1);
        break;
      case opcode::CLIP:
        // The region's size counts its own 2 bytes.
        ok = in.read_be16(&size) && size >= 2 && in.skip(size - 2);
        break;
      case opcode::DEF_HILITE:
        break;
      case opcode::DIRECT_BITS_RECT:
        ok = skip_direct_pixels(in);
        break;
      case opcode::SHORT_COMMENT:
        ok = in.skip(2);
        break;
      case opcode::LONG_COMMENT:
        ok = in.skip(2) && in.read_be16(&size) && in.skip(size);
        break;
      case opcode::END_OF_PICTURE:
        return true;
      case opcode::HEADER:
        ok = in.skip(24);
        break;
      default:
        return false;
    }
    if (!ok) return false;
  }
}

// ---- PCX ----

constexpr size_t PCX_HEADER_SIZE = 128;
constexpr size_t PCX_FILLER = 74;

}  // namespace

bool probe_pict(ProbeContext& ctx) {
  Input& in = ctx.in;
  unsigned char header[PICT_FILE_HEADER_SIZE];
  if (!in.read_exact(header, sizeof header) || !all_zero(header, sizeof header)) return false;

  uint32_t picture_size = 0;
  if (!in.read_be16(&picture_size) || picture_size == 0) return false;
  int32_t top = 0, left = 0, bottom = 0, right = 0;
  uint32_t version = 0;
  if (!read_coordinate(in, &top) || !read_coordinate(in, &left) ||
      !read_coordinate(in, &bottom) || !read_coordinate(in, &right) ||
      !in.read_be32(&version) || version != PICT_VERSION_2) {
    return false;
  }

  PictureFacts& e = ctx.facts;
  e.format = format_code::PICT;
  e.width = right - left;
  e.height = bottom - top;
  ctx.report_name();
  ctx.report("Macintosh PICT:\t");
  ctx.report("Version 0x%08x\t", version);
  ctx.report("%ldx%ldpixels\t", static_cast<long>(e.width), static_cast<long>(e.height));

  // A frame whose right or bottom edge lies before its left or top edge
  // gives no picture.
  bool frame_ok = e.width >= 0 && e.height >= 0;
  e.status = walk_opcodes(in) && frame_ok ? 1 : 0;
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

  const int32_t x_min = static_cast<int32_t>(le16(h + 4));
  const int32_t y_min = static_cast<int32_t>(le16(h + 6));
  const int32_t x_max = static_cast<int32_t>(le16(h + 8));
  const int32_t y_max = static_cast<int32_t>(le16(h + 10));
  const unsigned planes = h[65];

  PictureFacts& e = ctx.facts;
  e.format = format_code::PCX;
  e.width = x_max - x_min + 1;
  e.height = y_max - y_min + 1;
  ctx.report_name();
  ctx.report("PC Paintbrush image:\t");
  if (manufacturer == 0x0A) ctx.report("ZSoftPCX\t");
  ctx.report("%dx%dpixels\t", e.width, e.height);
  ctx.report("%dbits\t", static_cast<int>(bits * planes));

  // A window whose maximum lies before its minimum gives no picture.
  e.status = x_max >= x_min && y_max >= y_min ? 1 : 0;
  ctx.report_verdict();
  return true;
}
