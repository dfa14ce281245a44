// Builds the Exif structures (TIFF header, first directory, Exif
// directory) that the WebP, JPEG XL and camera RAW tests store in their
// chunks and boxes.
#pragma once

#include <functional>
#include <string>

#include "formats/camera_test_util.h"

using FillDirectory = std::function<void(TiffBuilder&)>;

// The TIFF header, the first directory at 8 and, when `exif` is given, the
// Exif directory right after it with the first directory pointing to it.
inline std::string exif_structure(bool big, const FillDirectory& ifd0,
                                  const FillDirectory& exif = nullptr) {
  TiffBuilder sub(big);
  if (exif) exif(sub);
  TiffBuilder first(big);
  ifd0(first);
  if (exif) first.add_long(0x8769, 0);  // placeholder of the same size
  uint32_t exif_at = 8 + static_cast<uint32_t>(first.directory(8).size());
  TiffBuilder top(big);
  ifd0(top);
  if (exif) top.add_long(0x8769, exif_at);
  std::string out = top.mark() + top.u16(42) + top.u32(8) + top.directory(8);
  if (exif) out += sub.directory(exif_at);
  return out;
}

// A camera's Exif structure: Make and Model, the Exif version 0231 and the
// date taken.
inline std::string camera_exif(bool big = false) {
  return exif_structure(
      big, [](TiffBuilder& t) { t.add_ascii(0x010F, "Maker").add_ascii(0x0110, "Cam 1"); },
      [](TiffBuilder& t) {
        t.add(0x9000, 7, 4, "0231");
        t.add_ascii(0x9003, "2024:05:06 07:08:09");
      });
}

// The items that camera_exif() gives.
inline const std::string CAMERA_ITEMS =
    "ExifVersion: 02.31\tExifDate: 2024:05:06 07:08:09\tMake: [Maker] Model: [Cam 1] ";
