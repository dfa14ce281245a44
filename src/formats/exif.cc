// Exif: a JPEG file whose first segment is an APP1 "Exif" segment. The
// TIFF structure inside that segment gives the Exif version, the date on
// which the picture was taken and six text tags; then the marker walk runs
// to the end of the picture. Nothing outside the APP1 segment is read as
// TIFF data: an offset that leaves it gives a missing field.
#include "formats/exif.h"

#include <cstring>
#include <string>

#include "formats/byte_order.h"
#include "formats/exif_date.h"
#include "formats/ifd.h"
#include "formats/jpeg.h"
#include "formats/tiff_tags.h"

namespace {

// "Exif", a zero byte and a pad byte come before the TIFF header.
constexpr size_t TIFF_HEADER_OFFSET = 6;
constexpr size_t TIFF_HEADER_SIZE = 8;

// A directory of the TIFF structure; its entry count is a signed number.
void load_directory(const ByteReaderState& state, IfdRecord& record, uint32_t position) {
  load_ifd(state, record, position);
  record.count = static_cast<int16_t>(record.count);
}

// The 32-bit number at a tag's value position; 0 when the tag is absent or
// the number lies outside the segment.
uint32_t tag_u32(const IfdRecord& ifd, const ByteReaderState& state, TiffTag tag) {
  FieldType type{};
  uint64_t position = 0;
  if (find_ifd_entry(ifd, state, tag, &type, nullptr, &position) == 0) return 0;
  if (ifd_type_unit(type) == 0) return 0;
  uint32_t v = 0;
  state.get_u32_at(position, &v);
  return v;
}

}  // namespace

void report_exif_version(const ProbeContext& ctx, const IfdRecord& exif,
                         const ByteReaderState& state) {
  FieldType type{};
  uint64_t position = 0;
  if (find_ifd_entry(exif, state, TiffTag::ExifVersion, &type, nullptr, &position) == 0) return;
  if (type != FieldType::Ascii && type != FieldType::Undefined) return;
  unsigned char v[4];
  Input bytes = state.view_from(position);
  if (!bytes.read_exact(v, sizeof v) || v[0] == ' ') return;
  char text[6] = {static_cast<char>(v[0]), static_cast<char>(v[1]), '.',
                  static_cast<char>(v[2]), static_cast<char>(v[3]), '\0'};
  std::string_view version(text);  // up to a zero byte
  ctx.report("ExifVersion: ");
  ctx.report_bytes(version);
  ctx.keep_item("ExifVersion", version);
  ctx.report("\t");
}

bool read_exif_block(ProbeContext& ctx, Input block, uint64_t block_at) {
  ByteReaderState state;
  state.buffer = block;
  state.buffer_base = 0;
  unsigned char tiff[TIFF_HEADER_SIZE];
  Input header = block;
  bool whole = header.read_exact(tiff, sizeof tiff);
  if (!whole || !state.set_order_from_mark(tiff) || state.get_u16(tiff + 2) != TIFF_MAGIC) {
    ctx.facts.fail(whole ? Fault::BadHeader : Fault::Truncated, block_at);
    return false;
  }

  IfdRecord ifd0, exif;
  load_directory(state, ifd0, state.get_u32(tiff + 4));
  uint32_t exif_position = tag_u32(ifd0, state, TiffTag::ExifIfd);
  if (exif_position != 0) load_directory(state, exif, exif_position);

  report_exif_version(ctx, exif, state);
  // The date: when it was taken, else digitised, else last changed.
  take_exif_date(ctx, ifd0, exif, state);
  if (ctx.reporting()) report_text_tags(ctx, ifd0, state);
  return true;
}

bool take_exif_block_date(ProbeContext& ctx, Input block) {
  // The facts get the date only: the block's faults and report belong to
  // no line.
  PictureFacts scratch;
  ProbeContext quiet{ctx.in, ctx.name, scratch, nullptr};
  read_exif_block(quiet, block, 0);
  if (!scratch.has_date) return false;
  ctx.facts.has_date = true;
  ctx.facts.date = scratch.date;
  ctx.facts.date_origin = scratch.date_origin;
  return true;
}

bool take_exif_segment_date(ProbeContext& ctx, Input payload) {
  unsigned char identifier[5];
  Input head = payload;
  if (!head.read_exact(identifier, sizeof identifier) || std::memcmp(identifier, "Exif", 5) != 0) {
    return false;
  }
  return take_exif_block_date(ctx, payload.slice(TIFF_HEADER_OFFSET, payload.size()));
}

bool probe_exif(ProbeContext& ctx) {
  Input& in = ctx.in;
  unsigned char head[6];
  if (!in.read_exact(head, sizeof head)) return false;
  if (be16(head) != JPEG_SOI || be16(head + 2) != JPEG_APP1) return false;
  uint32_t length = be16(head + 4);
  unsigned char identifier[5];
  if (!in.read_exact(identifier, sizeof identifier) || std::memcmp(identifier, "Exif", 5) != 0) {
    return false;
  }

  ctx.facts.format = Format::Exif;
  ctx.report_name();
  ctx.report_label("Exif(JPEG):");
  // The segment's payload, as far as the length and the file go.
  Input payload = in.slice(6, length >= 2 ? length - 2 : 0);
  if (!report_exif_segment(ctx, payload, 6)) return true;

  MarkerWalkResult walk =
      walk_after_first_segment(ctx, MarkerWalkSettings{false, false}, JPEG_APP1, length);
  if (walk.restarts > 0) ctx.report(MessageId::JpegRestartInterval);
  ctx.report_verdict();
  return true;
}

bool report_exif_segment(ProbeContext& ctx, Input payload, uint64_t payload_at) {
  if (!read_exif_block(ctx, payload.slice(TIFF_HEADER_OFFSET, payload.size()),
                       payload_at + TIFF_HEADER_OFFSET)) {
    ctx.report("BAD\n");
    return false;
  }
  return true;
}

ExifTiff read_exif_tiff(ProbeContext& ctx, Input tiff_block) {
  ByteReaderState state;
  unsigned char tiff[TIFF_HEADER_SIZE];
  Input header = tiff_block;
  if (!header.read_exact(tiff, sizeof tiff)) return ExifTiff::Truncated;
  if (!state.set_order_from_mark(tiff) || state.get_u16(tiff + 2) != TIFF_MAGIC) {
    return ExifTiff::BadHeader;
  }
  read_exif_block(ctx, tiff_block, 0);
  return ExifTiff::Read;
}
