// The tags and field types of the TIFF structure that the TIFF and Exif
// readers look at. Both are 16-bit numbers in the file; a number that has no
// name here is still a valid value of these types (an unknown tag or type
// read from a file).
#pragma once

#include <cstdint>

enum class TiffTag : uint16_t {
  NewSubfileType = 0x00FE,  // bit 0: a reduced-resolution version of another picture
  ImageWidth = 0x0100,
  ImageLength = 0x0101,
  BitsPerSample = 0x0102,
  Compression = 0x0103,
  PhotometricInterpretation = 0x0106,
  DocumentName = 0x010D,
  ImageDescription = 0x010E,
  Make = 0x010F,
  Model = 0x0110,
  SamplesPerPixel = 0x0115,
  DateTime = 0x0132,
  Artist = 0x013B,
  SubIfds = 0x014A,  // positions of child directories
  Copyright = 0x8298,
  ExifIfd = 0x8769,            // position of the Exif directory
  ExifVersion = 0x9000,        // four characters, such as "0220"
  DateTimeOriginal = 0x9003,   // when the picture was taken
  DateTimeDigitized = 0x9004,  // when it was stored as digital data
  PixelXDimension = 0xA002,    // the width of the compressed picture
  PixelYDimension = 0xA003,
  DngVersion = 0xC612,
};

enum class FieldType : uint16_t {
  Byte = 1,
  Ascii = 2,
  Short = 3,
  Long = 4,
  Rational = 5,
  SByte = 6,
  Undefined = 7,
  SShort = 8,
  SLong = 9,
  SRational = 10,
  Float = 11,
  Double = 12,
  Ifd = 13,
  Long8 = 16,  // the 8-byte types of BigTIFF
  SLong8 = 17,
  Ifd8 = 18,
};

// The number after the byte-order mark of every TIFF header, and of a
// BigTIFF header.
inline constexpr uint32_t TIFF_MAGIC = 42;
inline constexpr uint32_t BIGTIFF_MAGIC = 43;
