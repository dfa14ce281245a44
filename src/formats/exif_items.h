// The Exif items of the newer containers (WebP, JPEG XL, camera RAW): a
// TIFF structure stored in a chunk or box of its own gives the Exif
// version, the date the picture was taken and the six text tags, shown as
// the Exif reader shows them, and the picture's size as Exif records it.
#pragma once

#include <cstdint>

#include "formats/byte_order.h"
#include "formats/ifd.h"
#include "formats/probe.h"
#include "platform/input.h"

// A TIFF structure: its byte order and area, and its first directory.
struct TiffArea {
  ByteReaderState state;
  IfdRecord first;
  bool valid = false;  // the header read and named a byte order and 42
};

// Reads the 8-byte header at the start of `bytes` (positions count from
// there) and loads the first directory. `valid` is false, with nothing
// loaded, when the header is not whole or not a TIFF header.
TiffArea open_tiff_area(Input bytes);

// Loads the directory that a position tag of `ifd` points to (the Exif
// directory, for TiffTag::ExifIfd); false when the tag is absent.
bool load_pointed_directory(const TiffArea& area, const IfdRecord& ifd, TiffTag pointer,
                            IfdRecord* out);

// What the Exif items found besides what they show.
struct ExifSize {
  uint32_t width = 0;  // PixelXDimension and PixelYDimension; 0 when absent
  uint32_t height = 0;
};

// Reports "ExifVersion: ...\t", the date ("ExifDate: ...\t", recorded in the
// facts) and the text tags of the first directory. The first directory and
// the Exif directory may come from two structures (a Canon CR3 stores them
// apart); `exif` may be null.
ExifSize report_exif_items(ProbeContext& ctx, const TiffArea& main, const IfdRecord& ifd0,
                           const TiffArea& exif_area, const IfdRecord* exif);

// The items of one whole Exif structure: its first directory and the Exif
// directory it points to. Nothing is reported when the header is not a TIFF
// header.
ExifSize report_exif_structure(ProbeContext& ctx, Input bytes);

// A numeric tag of a directory as an unsigned number (SHORT or LONG).
bool tiff_unsigned(const TiffArea& area, const IfdRecord& ifd, uint16_t tag, uint32_t* value);
