/*
 * Opens TIFF structures that sit in a chunk or box of their own and reports their Exif items.
 * open_tiff_area reads the header and the first directory, load_pointed_directory follows a
 * pointer tag, and tiff_unsigned reads SHORT or LONG numbers. report_exif_items joins the version,
 * the date, the text tags and the Exif size. The first directory and the Exif directory may lie in
 * two areas, each read with its own state.
 */
#include "formats/exif_items.h"

#include <string>
#include <string_view>

#include "formats/exif.h"
#include "formats/exif_date.h"
#include "formats/tiff_tags.h"

namespace {

constexpr uint16_t PIXEL_X_DIMENSION = 0xA002;
constexpr uint16_t PIXEL_Y_DIMENSION = 0xA003;

}  // namespace

TiffArea open_tiff_area(Input bytes) {
  TiffArea area;
  unsigned char header[8];
  Input head = bytes.rewound();
  if (!head.read_exact(header, sizeof header)) return area;
  if (!area.state.set_order_from_mark(header)) return area;
  if (area.state.get_u16(header + 2) != TIFF_MAGIC) return area;
  area.state.buffer = bytes.rewound();
  // With base 0, every offset in the structure counts from the first byte of `bytes`, not of the
  // file.
  area.state.buffer_base = 0;
  area.valid = true;
  load_ifd(area.state, area.first, area.state.get_u32(header + 4));
  return area;
}

bool tiff_unsigned(const TiffArea& area, const IfdRecord& ifd, uint16_t tag, uint32_t* value) {
  FieldType type{};
  uint64_t position = 0;
  *value = 0;
  // *value was cleared first, so every false return leaves 0, and a tag of any type other than
  // SHORT or LONG also returns false.
  if (find_ifd_entry(ifd, area.state, static_cast<TiffTag>(tag), &type, nullptr, &position) == 0) {
    return false;
  }
  if (type == FieldType::Short) return area.state.get_u16_at(position, value);
  if (type == FieldType::Long) return area.state.get_u32_at(position, value);
  return false;
}

bool load_pointed_directory(const TiffArea& area, const IfdRecord& ifd, TiffTag pointer,
                            IfdRecord* out) {
  uint32_t position = 0;
  // A pointer of 0 counts as absent, just as a missing tag does.
  if (!tiff_unsigned(area, ifd, static_cast<uint16_t>(pointer), &position) || position == 0) {
    return false;
  }
  load_ifd(area.state, *out, position);
  return true;
}

ExifSize report_exif_items(ProbeContext& ctx, const TiffArea& main, const IfdRecord& ifd0,
                           const TiffArea& exif_area, const IfdRecord* exif) {
  ExifSize size;
  if (exif != nullptr) report_exif_version(ctx, *exif, exif_area.state);

  take_exif_date(ctx, ifd0, main.state, exif, exif_area.state);
  if (ctx.reporting()) report_text_tags(ctx, ifd0, main.state);

  uint32_t width = 0, height = 0;
  // The size is kept only when both dimensions read, each as SHORT or LONG; otherwise width and
  // height both stay 0.
  if (exif != nullptr && tiff_unsigned(exif_area, *exif, PIXEL_X_DIMENSION, &width) &&
      tiff_unsigned(exif_area, *exif, PIXEL_Y_DIMENSION, &height)) {
    size.width = width;
    size.height = height;
  }
  return size;
}

ExifSize report_exif_structure(ProbeContext& ctx, Input bytes) {
  TiffArea area = open_tiff_area(bytes);
  if (!area.valid) return {};
  IfdRecord exif;
  bool has_exif = load_pointed_directory(area, area.first, TiffTag::ExifIfd, &exif);
  // One area serves as both; with no Exif pointer, only the date and text tags of the first
  // directory are reported.
  return report_exif_items(ctx, area, area.first, area, has_exif ? &exif : nullptr);
}
