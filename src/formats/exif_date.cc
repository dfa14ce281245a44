/*
 * Picks a picture's date from the Exif directory or the first directory, records it in the facts
 * and reports it.
 */
#include "formats/exif_date.h"

void take_exif_date(ProbeContext& ctx, const std::string* date, DateOrigin origin) {
  if (date == nullptr || (!date->empty() && (*date)[0] == ' ')) return;
  // Going through c_str makes the text stop at the first zero byte the value holds.
  std::string_view text(date->c_str());  // up to a zero byte
  ctx.facts.has_date = true;
  ctx.facts.date = text;
  ctx.facts.date_origin = origin;
  ctx.report("ExifDate: ");
  ctx.report_bytes(text);
  ctx.keep_item("ExifDate", text);
  ctx.report("\t");
}

void take_exif_date(ProbeContext& ctx, const IfdRecord& ifd0, const IfdRecord& exif,
                    const ByteReaderState& state) {
  // With a single TIFF structure, both directories are read through the same state.
  take_exif_date(ctx, ifd0, state, &exif, state);
}

void take_exif_date(ProbeContext& ctx, const IfdRecord& ifd0, const ByteReaderState& ifd0_state,
                    const IfdRecord* exif, const ByteReaderState& exif_state) {
  std::string date;
  // The chain picks by whether ifd_text finds the tag, so a blank original date still blocks the
  // digitised and changed dates.
  if (exif != nullptr && ifd_text(*exif, exif_state, TiffTag::DateTimeOriginal, &date, false)) {
    take_exif_date(ctx, &date, DateOrigin::Original);
  } else if (exif != nullptr &&
             ifd_text(*exif, exif_state, TiffTag::DateTimeDigitized, &date, false)) {
    take_exif_date(ctx, &date, DateOrigin::Digitized);
  } else if (ifd_text(ifd0, ifd0_state, TiffTag::DateTime, &date, false)) {
    take_exif_date(ctx, &date, DateOrigin::Modified);
  }
}
