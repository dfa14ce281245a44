// Olympus ORF and Panasonic RW2: TIFF structures whose header carries
// another number than 42: "IIRO", "IIRS" or "MMOR" for ORF, "IIU\0" for
// RW2. The first directory gives the text tags and points to the Exif
// directory, as in TIFF.
//
// The picture's size: for RW2 the sensor's borders in the first directory
// (tags 4 to 7: top, left, bottom, right), the area that is developed; for
// ORF the largest image of the directory chain (the others are previews).
#include "formats/orf_rw2.h"

#include <cstring>

#include "formats/exif_items.h"

namespace {

constexpr uint32_t ORF_MAGIC = 0x4F52;  // "RO" little-endian, "OR" big-endian
constexpr uint32_t ORF_MAGIC_S = 0x5352;
constexpr uint32_t RW2_MAGIC = 0x0055;
constexpr uint16_t SENSOR_TOP_BORDER = 4;
constexpr uint16_t SENSOR_LEFT_BORDER = 5;
constexpr uint16_t SENSOR_BOTTOM_BORDER = 6;
constexpr uint16_t SENSOR_RIGHT_BORDER = 7;
constexpr uint16_t IMAGE_WIDTH = 0x100;
constexpr uint16_t IMAGE_LENGTH = 0x101;
// Directories of the chain looked at, at most.
constexpr int MAX_DIRECTORIES = 8;

// Whether the file holds a directory's count, entries and next position;
// the fault and its offset when it does not.
Fault directory_fault(const IfdRecord& ifd, uint64_t* at) {
  *at = ifd.offset;
  if (ifd.data.size() == 0) {
    *at = 4;  // the position in the header points past the end
    return Fault::BadOffset;
  }
  if (ifd.data.size() < 2) return Fault::Truncated;
  uint64_t entries = 12 * uint64_t{static_cast<uint32_t>(ifd.count)};
  if (ifd.data.size() - 2 < entries) return Fault::LengthPastEnd;
  if (ifd.data.size() - 2 < entries + 4) {
    *at = ifd.offset + 2 + entries;
    return Fault::Truncated;
  }
  return Fault::None;
}

// The size from the sensor's borders; false when a border is missing.
Fault rw2_size(const TiffArea& area, uint32_t* width, uint32_t* height) {
  uint32_t top = 0, left = 0, bottom = 0, right = 0;
  if (!tiff_unsigned(area, area.first, SENSOR_TOP_BORDER, &top) ||
      !tiff_unsigned(area, area.first, SENSOR_LEFT_BORDER, &left) ||
      !tiff_unsigned(area, area.first, SENSOR_BOTTOM_BORDER, &bottom) ||
      !tiff_unsigned(area, area.first, SENSOR_RIGHT_BORDER, &right)) {
    return Fault::BadHeader;
  }
  if (right < left || bottom < top) return Fault::BadDimensions;
  *width = right - left;
  *height = bottom - top;
  return Fault::None;
}

// The largest image of the directory chain; false when none has a size.
Fault orf_size(const TiffArea& area, uint32_t* width, uint32_t* height) {
  IfdRecord ifd = area.first;
  uint32_t seen[MAX_DIRECTORIES] = {};
  bool found = false;
  for (int i = 0; i < MAX_DIRECTORIES; ++i) {
    seen[i] = ifd.offset;
    uint32_t w = 0, h = 0;
    if (tiff_unsigned(area, ifd, IMAGE_WIDTH, &w) && tiff_unsigned(area, ifd, IMAGE_LENGTH, &h) &&
        uint64_t{w} * h > uint64_t{*width} * *height) {
      *width = w;
      *height = h;
      found = true;
    }
    uint32_t next = 0;
    uint64_t entries = ifd.count > 0 ? static_cast<uint64_t>(ifd.count) : 0;
    if (!area.state.get_u32_at(uint64_t{ifd.offset} + 2 + 12 * entries, &next) || next == 0) break;
    bool again = false;
    for (int k = 0; k <= i; ++k) again = again || seen[k] == next;
    if (again) break;
    IfdRecord following;
    load_ifd(area.state, following, next);
    ifd = following;
  }
  return found ? Fault::None : Fault::BadHeader;
}

}  // namespace

bool probe_orf_rw2(ProbeContext& ctx) {
  unsigned char header[8];
  if (!ctx.in.read_exact(header, sizeof header)) return false;
  ByteReaderState order;
  if (!order.set_order_from_mark(header)) return false;
  uint32_t magic = order.get_u16(header + 2);
  bool rw2 = magic == RW2_MAGIC && !order.big_endian();
  bool orf = magic == ORF_MAGIC || (magic == ORF_MAGIC_S && !order.big_endian());
  if (!rw2 && !orf) return false;

  PictureFacts& e = ctx.facts;
  e.format = Format::Raw;
  ctx.report_name();
  ctx.report_label(rw2 ? "RAW(RW2):" : "RAW(ORF):");

  // The header's number is not 42, so the structure is opened by hand.
  TiffArea area;
  area.state = order;
  area.state.buffer = ctx.in.rewound();
  area.state.buffer_base = 0;
  area.valid = true;
  load_ifd(area.state, area.first, area.state.get_u32(header + 4));

  IfdRecord exif;
  bool has_exif = load_pointed_directory(area, area.first, TiffTag::ExifIfd, &exif);
  report_exif_items(ctx, area, area.first, area, has_exif ? &exif : nullptr);

  uint64_t at = 0;
  Fault fault = directory_fault(area.first, &at);
  if (fault != Fault::None) {
    e.fail(fault, at);
  } else {
    Fault size = rw2 ? rw2_size(area, &e.width, &e.height) : orf_size(area, &e.width, &e.height);
    if (size != Fault::None) {
      e.fail(size, area.first.offset);
    } else {
      ctx.report("%ux%upixels\t", e.width, e.height);
      // Borders that meet leave no picture.
      if (e.width == 0 || e.height == 0) e.fail(Fault::SizeOutOfRange, area.first.offset);
    }
  }
  if (e.fault == Fault::None) e.pass();
  ctx.report_verdict();
  return true;
}
