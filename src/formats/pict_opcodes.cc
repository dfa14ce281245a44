// PICT opcode lengths, after the opcode tables of the QuickDraw picture
// format. All values are big-endian. Opcodes 0x0000-0x00FF mean the same in
// both versions; version 2 adds the two-byte opcodes above 0x00FF, whose
// lengths follow from their ranges:
//
//   0x0100-0x7FFF  2 × (high byte of the opcode) bytes (0x0C00, the version 2
//                  header opcode, thus has 24)
//   0x8000-0x80FF  no data
//   0x8100-0xFFFF  a 4-byte length, then that many bytes (0x8200 and 0x8201,
//                  the compressed and uncompressed QuickTime pictures, are
//                  of this kind)
#include "formats/pict_opcodes.h"

namespace {

constexpr uint32_t END_OF_PICTURE = 0x00FF;

// Bytes of a PixMap in a picture after its rowBytes and bounds: version,
// pack type, pack size, resolutions, pixel type and size, component count
// and size, plane bytes, colour table handle, reserved.
constexpr uint64_t PIXMAP_REST = 36;
// rowBytes of a pixmap carries flags in its two top bits, of a bitmap none.
constexpr uint32_t PIXMAP_FLAG = 0x8000;
constexpr uint32_t PIXMAP_ROW_BYTES = 0x3FFF;
constexpr uint32_t BITMAP_ROW_BYTES = 0x7FFF;
// Rows narrower than this are stored unpacked.
constexpr uint32_t MIN_PACKED_ROW_BYTES = 8;
// Packed rows wider than this have a 2-byte byte count, the others 1 byte.
constexpr uint32_t MAX_SHORT_COUNT_ROW_BYTES = 250;
// A region or polygon holds at least its size word and bounding box.
constexpr uint32_t MIN_SHAPE_SIZE = 10;

// Pack types of direct pixmaps.
constexpr uint32_t PACK_NONE = 1;
constexpr uint32_t PACK_NO_PAD_BYTE = 2;  // 32-bit pixels stored as 3 bytes

struct Rect {
  int32_t top = 0, left = 0, bottom = 0, right = 0;
};

bool read_rect(Input& in, Rect* r) {
  uint32_t v[4] = {0, 0, 0, 0};
  for (uint32_t& x : v) {
    if (!in.read_be16(&x)) return false;
  }
  r->top = static_cast<int16_t>(v[0]);
  r->left = static_cast<int16_t>(v[1]);
  r->bottom = static_cast<int16_t>(v[2]);
  r->right = static_cast<int16_t>(v[3]);
  return true;
}

// Rows of a bounds rectangle; one turned inside out has none.
uint64_t rows_of(const Rect& r) { return r.bottom > r.top ? uint64_t(r.bottom - r.top) : 0; }
uint64_t columns_of(const Rect& r) { return r.right > r.left ? uint64_t(r.right - r.left) : 0; }

// A length word or long, then that many bytes.
bool skip_word_counted(Input& in) {
  uint32_t n = 0;
  return in.read_be16(&n) && in.skip(n);
}
bool skip_long_counted(Input& in) {
  uint32_t n = 0;
  return in.read_be32(&n) && in.skip(n);
}

// A region or polygon: a size word that counts itself, then the rest.
bool skip_shape(Input& in, Fault* why) {
  uint32_t size = 0;
  if (!in.read_be16(&size)) return false;
  if (size < MIN_SHAPE_SIZE) {
    *why = Fault::SizeOutOfRange;
    return false;
  }
  return in.skip(size - 2);
}

// Text after `before` bytes: a count byte, then that many characters.
bool skip_text(Input& in, uint64_t before) {
  uint32_t count = 0;
  return in.skip(before) && in.read_u8(&count) && in.skip(count);
}

// A colour table: seed, flags, the highest entry index, then 8 bytes
// (value, red, green, blue) per entry.
bool skip_colour_table(Input& in) {
  uint32_t highest = 0;
  return in.skip(6) && in.read_be16(&highest) && in.skip((uint64_t{highest} + 1) * 8);
}

// Pixel rows of `row_bytes` bytes each: unpacked when narrower than 8
// bytes or when `packed` is false, else each row is a byte count (2 bytes
// for rows wider than 250 bytes, 1 byte otherwise) and that many bytes.
bool skip_rows(Input& in, uint64_t rows, uint32_t row_bytes, bool packed) {
  if (!packed || row_bytes < MIN_PACKED_ROW_BYTES) return in.skip(rows * row_bytes);
  const bool wide = row_bytes > MAX_SHORT_COUNT_ROW_BYTES;
  // Each row consumes at least its count, so the loop ends with the bytes.
  for (uint64_t row = 0; row < rows; ++row) {
    uint32_t count = 0;
    bool ok = wide ? in.read_be16(&count) : in.read_u8(&count);
    if (!ok || !in.skip(count)) return false;
  }
  return true;
}

// BitsRect, BitsRgn, PackBitsRect, PackBitsRgn: a bitmap or an indexed
// pixmap with its colour table, the source and destination rectangles, the
// transfer mode, the mask region for the Rgn forms, then the rows of the
// bounds. The Bits forms store their rows unpacked, the PackBits forms
// packed.
bool skip_bits(Input& in, bool with_region, bool packed, Fault* why) {
  uint32_t row_bytes = 0;
  Rect bounds;
  if (!in.read_be16(&row_bytes) || !read_rect(in, &bounds)) return false;
  const bool pixmap = (row_bytes & PIXMAP_FLAG) != 0;
  if (pixmap && !(in.skip(PIXMAP_REST) && skip_colour_table(in))) return false;
  if (!in.skip(8 + 8 + 2)) return false;
  if (with_region && !skip_shape(in, why)) return false;
  row_bytes &= pixmap ? PIXMAP_ROW_BYTES : BITMAP_ROW_BYTES;
  return skip_rows(in, rows_of(bounds), row_bytes, packed);
}

// DirectBitsRect, DirectBitsRgn: a base address, a direct pixmap (no colour
// table), the rectangles, the transfer mode, the mask region for the Rgn
// form, then the rows as the pack type says.
bool skip_direct_bits(Input& in, bool with_region, Fault* why) {
  uint32_t row_bytes = 0, pack_type = 0;
  Rect bounds;
  if (!in.skip(4) || !in.read_be16(&row_bytes) || !read_rect(in, &bounds) || !in.skip(2) ||
      !in.read_be16(&pack_type) || !in.skip(PIXMAP_REST - 4) || !in.skip(8 + 8 + 2)) {
    return false;
  }
  if (with_region && !skip_shape(in, why)) return false;
  row_bytes &= PIXMAP_ROW_BYTES;
  const uint64_t rows = rows_of(bounds);
  if (pack_type == PACK_NONE) return in.skip(rows * row_bytes);
  if (pack_type == PACK_NO_PAD_BYTE && row_bytes >= MIN_PACKED_ROW_BYTES) {
    return in.skip(rows * columns_of(bounds) * 3);
  }
  return skip_rows(in, rows, row_bytes, true);
}

// BkPixPat, PnPixPat, FillPixPat: the pattern type and the old 8-byte
// pattern, then either an RGB colour (dither patterns) or a pixmap with its
// colour table and packed rows (full colour patterns).
bool skip_pixel_pattern(Input& in, Fault* why) {
  uint32_t type = 0;
  if (!in.read_be16(&type) || !in.skip(8)) return false;
  if (type == 2) return in.skip(6);
  if (type != 1) {
    *why = Fault::UnknownOpcode;  // a pattern kind that QuickDraw does not define
    return false;
  }
  uint32_t row_bytes = 0;
  Rect bounds;
  if (!in.read_be16(&row_bytes) || !read_rect(in, &bounds) || !in.skip(PIXMAP_REST) ||
      !skip_colour_table(in)) {
    return false;
  }
  return skip_rows(in, rows_of(bounds), row_bytes & PIXMAP_ROW_BYTES, true);
}

// Skips the data of opcode `op`. False when the data runs past the end or
// is inconsistent; for inconsistent data `why` tells how.
bool skip_data(Input& in, uint32_t op, Fault* why) {
  if (op >= 0x8100) return skip_long_counted(in);
  if (op >= 0x8000) return true;
  if (op >= 0x0100) return in.skip(2 * (op >> 8));
  if (op >= 0x00D0) return skip_long_counted(in);  // 0x00FF is handled by the walk
  if (op >= 0x00B0) return true;
  if (op >= 0x00A2) return skip_word_counted(in);
  if (op >= 0x0030 && op <= 0x008F) {
    // Shapes in groups of eight: five drawing verbs and three reserved
    // opcodes with the same data; each shape's "same" group has less.
    static constexpr uint8_t FIXED[] = {8, 0, 8, 0, 8, 0, 12, 4, 0, 0, 0, 0};
    const uint32_t group = (op - 0x30) >> 3;
    if (op >= 0x70 && op <= 0x77) return skip_shape(in, why);  // polygon
    if (op >= 0x80 && op <= 0x87) return skip_shape(in, why);  // region
    return in.skip(FIXED[group]);
  }
  switch (op) {
    case 0x0000: return true;                 // no-op
    case 0x0001: return skip_shape(in, why);  // clip region
    case 0x0002: return in.skip(8);           // background pattern
    case 0x0003: return in.skip(2);           // text font
    case 0x0004: return in.skip(1);           // text face
    case 0x0005: return in.skip(2);           // text mode
    case 0x0006: return in.skip(4);           // space extra
    case 0x0007: return in.skip(4);           // pen size
    case 0x0008: return in.skip(2);           // pen mode
    case 0x0009: return in.skip(8);           // pen pattern
    case 0x000A: return in.skip(8);           // fill pattern
    case 0x000B: return in.skip(4);           // oval size
    case 0x000C: return in.skip(4);           // origin
    case 0x000D: return in.skip(2);           // text size
    case 0x000E: return in.skip(4);           // foreground colour
    case 0x000F: return in.skip(4);           // background colour
    case 0x0010: return in.skip(8);           // text ratio
    case 0x0011: return in.skip(1);           // version (padded to 2 in version 2)
    case 0x0012:
    case 0x0013:
    case 0x0014: return skip_pixel_pattern(in, why);
    case 0x0015: return in.skip(2);  // fractional pen position
    case 0x0016: return in.skip(2);  // extra for each character
    case 0x0017:
    case 0x0018:
    case 0x0019: return true;  // reserved
    case 0x001A:
    case 0x001B: return in.skip(6);        // RGB foreground, background
    case 0x001C: return true;              // highlight mode
    case 0x001D: return in.skip(6);        // highlight colour
    case 0x001E: return true;              // default highlight
    case 0x001F: return in.skip(6);        // operation colour
    case 0x0020: return in.skip(8);        // line
    case 0x0021: return in.skip(4);        // line from
    case 0x0022: return in.skip(6);        // short line
    case 0x0023: return in.skip(2);        // short line from
    case 0x0028: return skip_text(in, 4);  // long text: location
    case 0x0029:                           // text, horizontal offset
    case 0x002A: return skip_text(in, 1);  // text, vertical offset
    case 0x002B: return skip_text(in, 2);  // text, both offsets
    case 0x0024:
    case 0x0025:
    case 0x0026:
    case 0x0027:                                // reserved
    case 0x002C:                                // font name
    case 0x002D:                                // line justification
    case 0x002E:                                // glyph state
    case 0x002F: return skip_word_counted(in);  // reserved
    case 0x0090: return skip_bits(in, false, false, why);
    case 0x0091: return skip_bits(in, true, false, why);
    case 0x0098: return skip_bits(in, false, true, why);
    case 0x0099: return skip_bits(in, true, true, why);
    case 0x009A: return skip_direct_bits(in, false, why);
    case 0x009B: return skip_direct_bits(in, true, why);
    case 0x00A0: return in.skip(2);                           // short comment: kind
    case 0x00A1: return in.skip(2) && skip_word_counted(in);  // long comment
    default: return skip_word_counted(in);  // reserved 0x0092-0x0097, 0x009C-0x009F
  }
}

}  // namespace

Fault walk_pict_opcodes(Input& in, int version, uint64_t* fault_offset) {
  const bool two_byte = version == 2;
  for (;;) {
    uint32_t op = 0;
    if (two_byte && in.tell() % 2 != 0) in.skip(1);
    *fault_offset = in.tell();
    if (in.at_end()) return Fault::NoEndMarker;
    if (two_byte ? !in.read_be16(&op) : !in.read_u8(&op)) return Fault::Truncated;
    if (op == END_OF_PICTURE) return Fault::None;
    Fault why = Fault::LengthPastEnd;
    if (!skip_data(in, op, &why)) return why;
  }
}
