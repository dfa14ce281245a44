// BMP: the 14-byte file header ("BM"), then an information header whose
// size tells its kind (OS/2 1.x, Windows 3.x, OS/2 2.x). The verdict
// compares the size the headers call for with the file's real size.
#include "formats/bmp.h"

#include <cstdint>
#include <cstring>

namespace {

constexpr size_t FILE_HEADER_SIZE = 14;
constexpr size_t FILE_SIZE_FIELD = 2;  // the size of the file, as the file header states it
// Only the first 40 bytes of any information header are looked at.
constexpr size_t INFO_FIELDS_SIZE = 40;

constexpr int64_t SIZE_LIMIT = int64_t{1} << 40;

// a * b when both are at most 2^40 in magnitude and so is the product;
// otherwise a value beyond ±2^40 of the product's sign. Sizes that large
// never decide a verdict.
int64_t product(int64_t a, int64_t b) {
  if (a == 0 || b == 0) return 0;
  int64_t ma = a < 0 ? -a : a, mb = b < 0 ? -b : b;
  bool negative = (a < 0) != (b < 0);
  if (ma > SIZE_LIMIT || mb > SIZE_LIMIT || ma > SIZE_LIMIT / mb) {
    return negative ? -SIZE_LIMIT - 1 : SIZE_LIMIT + 1;
  }
  return a * b;
}

// Bytes of the colour palette of a Windows 3.x picture.
int64_t palette_size(int32_t colours_used, unsigned bit_count) {
  if (colours_used > 0) return int64_t{colours_used} * 4;
  switch (bit_count) {
    case 1: return 8;
    case 4: return 64;
    case 8: return 1024;
    default: return 0;
  }
}

// Bytes of pixel data of a Windows 3.x picture, rows rounded up to a
// multiple of 2 bytes; negative for top-down pictures (height < 0).
int64_t pixel_size(int32_t width, int32_t height, unsigned bit_count) {
  switch (bit_count) {
    case 1:
    case 4:
    case 8:
    case 24: {
      int64_t row = (int64_t{bit_count} * width + 15) / 16 * 2;  // truncates toward zero
      return product(row, height);
    }
    case 16: return product(int64_t{width} * 2, height);
    case 32: return product(int64_t{width} * 4, height);
    default: return 0;
  }
}

}  // namespace

bool probe_bmp(ProbeContext& ctx) {
  Input& in = ctx.in;
  unsigned char file_header[FILE_HEADER_SIZE];
  if (!in.read_exact(file_header, sizeof file_header)) return false;
  if (file_header[0] != 'B' || file_header[1] != 'M') return false;

  PictureFacts& e = ctx.facts;
  e.format = Format::Bmp;
  ctx.report_name();
  ctx.report_label("BMP:");

  uint32_t expected = le32(file_header + FILE_SIZE_FIELD);

  // The information header; bytes the file does not hold read as 0. A
  // size below 4 is of no known kind and nothing after it is read.
  unsigned char info[INFO_FIELDS_SIZE] = {0};
  in.read(info, sizeof info);
  uint32_t info_size = le32(info);

  bool size_ok = true;  // an unknown header has no size to be wrong
  switch (info_size & 0xFF) {
    case 0x0C: {
      size_ok = e.set_computed_size(le16(info + 4), le16(info + 6));
      ctx.report(MessageId::BmpOs2V1);
      ctx.report("%ux%upixels ", e.width, e.height);
      ctx.report("%dbits\t", static_cast<int>(le16(info + 10)));
      break;
    }
    case 0x40: {
      size_ok = e.set_computed_size(static_cast<int32_t>(le32(info + 4)),
                                    static_cast<int32_t>(le32(info + 8)));
      ctx.report(MessageId::BmpOs2V2);
      ctx.report("%ux%upixels ", e.width, e.height);
      ctx.report("%dbits\t", static_cast<int>(le16(info + 14)));
      break;
    }
    case 0x28: {
      int32_t width = static_cast<int32_t>(le32(info + 4));
      int32_t height = static_cast<int32_t>(le32(info + 8));
      unsigned bit_count = le16(info + 14);
      uint32_t compression = le32(info + 16);
      int32_t x_resolution = static_cast<int32_t>(le32(info + 24));
      int32_t y_resolution = static_cast<int32_t>(le32(info + 28));
      int32_t colours_used = static_cast<int32_t>(le32(info + 32));
      int32_t colours_important = static_cast<int32_t>(le32(info + 36));

      // A negative height is a top-down picture's: its magnitude counts.
      size_ok = e.set_computed_size(width, height < 0 ? -int64_t{height} : height);

      // Bit-field masks follow the whole information header.
      bool have_masks = (bit_count == 16 || bit_count == 32) && compression == 3;
      unsigned char masks[12] = {0};
      if (have_masks && in.seek(FILE_HEADER_SIZE + uint64_t{info_size}))
        in.read(masks, sizeof masks);

      // What the headers call for; a value outside 0 .. 2^32-1 (a top-down
      // picture's negative pixel size, among others) never lowers it.
      int64_t computed =
          pixel_size(width, height, bit_count) + palette_size(colours_used, bit_count) + 54;
      if (computed >= 0 && computed < int64_t{expected}) expected = static_cast<uint32_t>(computed);

      ctx.report(MessageId::BmpWindowsV3);
      ctx.report("%ux%upixels ", e.width, e.height);
      ctx.report("%dbits\t", static_cast<int>(bit_count));
      switch (compression) {
        case 1: ctx.report("RLE8\t"); break;
        case 2: ctx.report("RLE4\t"); break;
        case 3: ctx.report("Bit Fields\t"); break;
        default: break;
      }
      if (x_resolution != 0 && y_resolution != 0) {
        ctx.report("X:%04d Y:%04d [pixels/meter]\t", x_resolution, y_resolution);
      }
      if (colours_used > 0) {
        ctx.report(bit_count < 16 ? "Color Index: %d/%d\t" : "Optimized Color Index: %d/%d\t",
                   colours_important, colours_used);
      } else if (colours_important > 0) {
        ctx.report("Color Important: %d\t", colours_important);
      }
      if (have_masks) {
        ctx.report("Color Mask: 0x%04x,0x%04x,0x%04x\t", le32(masks), le32(masks + 4),
                   le32(masks + 8));
      }
      break;
    }
    default:
      // No size can be read from an unknown header.
      e.width = 0;
      e.height = 0;
      ctx.report("unknown\t");
      break;
  }

  // Both the stated size and what the headers call for lie past the end.
  if (!size_ok) {
    e.fail(Fault::SizeOutOfRange, FILE_HEADER_SIZE + 4);  // the width field
  } else if (uint64_t{expected} <= ctx.in.size()) {
    e.pass();
  } else {
    e.fail(Fault::LengthPastEnd, FILE_SIZE_FIELD);
  }
  ctx.report_verdict();
  return true;
}
