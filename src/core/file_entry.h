// The record of the file under work, and the facts a format reader finds.
#pragma once

#include <cstdint>
#include <ctime>
#include <string>
#include <string_view>
#include <vector>

#include "core/fault.h"

// The format a reader recognised, with its numeric format code.
enum class Format {
  None = 0,
  Png = 0x100,
  Mng = 0x200,
  Tiff = 0x300,
  BigTiff = 0x301,
  Jfif = 0x401,
  Jfxx = 0x402,
  Jpeg = 0x403,  // a JPEG whose first segment is neither JFIF, JFXX nor Exif
  Exif = 0x600,
  Bmp = 0x700,
  Gif = 0x800,
  Pict = 0x900,
  Pcx = 0xB00,
  Mag = 0xD00,
  Xcf = 0xE00,
  Heif = 0xF00,   // id "heif"
  Avif = 0xF01,   // id "avif"
  Webp = 0x1000,  // id "webp"
  Jxl = 0x1100,   // id "jxl"
  Raw = 0x1200,   // id "raw"
};

// The Exif tag that a picture's date came from.
enum class DateOrigin {
  None,
  Original,   // DateTimeOriginal: when the picture was taken
  Digitized,  // DateTimeDigitized: when it was stored as digital data
  Modified,   // DateTime: when the file was last changed
};

// A reader's judgement of a file: sound ("OK") or damaged ("BAD").
enum class Verdict { Bad = 0, Ok = 1 };

// What a reader found in a file's bytes.
struct PictureFacts {
  Format format = Format::None;
  Verdict status = Verdict::Bad;
  // With the verdict BAD, the first fault the reader met and the file
  // offset where it met it; Fault::None with the verdict OK.
  Fault fault = Fault::None;
  uint64_t fault_offset = 0;
  // Pixels, unsigned 32-bit values in every format; 0 for a dimension the
  // file gives none of.
  uint32_t width = 0;
  uint32_t height = 0;
  bool has_date = false;  // an Exif date text, as the picture holds it
  std::string date;
  DateOrigin date_origin = DateOrigin::None;
  // Kept only when the reader makes a report line: its label (without the
  // tab) and the Exif items it shows, each by its name ("ExifVersion",
  // "ExifDate", "Make", ...) with the bytes the file holds.
  std::string label;
  struct Item {
    std::string_view name;
    std::string value;
  };
  std::vector<Item> items;

  // Gives the verdict BAD and records the fault unless one came before.
  void fail(Fault reason, uint64_t offset) {
    status = Verdict::Bad;
    if (fault != Fault::None) return;
    fault = reason;
    fault_offset = offset;
  }
  // Gives the verdict OK; no fault may have been recorded.
  void pass() { status = Verdict::Ok; }

  // Keeps the width and height a reader computed from the file's fields
  // (edges, signed fields). A dimension below 1 is no size: it is kept as
  // 0. False when either was.
  bool set_computed_size(int64_t w, int64_t h) {
    auto kept = [](int64_t v) { return v < 1 || v > UINT32_MAX ? 0u : static_cast<uint32_t>(v); };
    width = kept(w);
    height = kept(h);
    return width != 0 && height != 0;
  }
};

// Whether a width or height stated in a PNG or MNG header is one the
// format allows: 1 to 2^31 - 1.
constexpr bool in_png_size_range(uint32_t v) { return v >= 1 && v <= 0x7FFFFFFFu; }

struct FileEntry {
  std::string name;  // file part of the argument; opened in its directory
  Format format = Format::None;
  Verdict status = Verdict::Bad;
  std::string base_name;
  std::string extension;
  uint32_t width = 0;  // as PictureFacts
  uint32_t height = 0;
  std::tm modified{};
  int64_t size = 0;
  bool writable = true;  // the owner may write it (status read when it was opened)
  // The time the picture was taken (Exif), when it is used for the name;
  // with date source 2 it becomes the file's time once renamed.
  bool has_taken_time = false;
  std::time_t taken_time = 0;
};

// Splits a file name into base name (up to the last ".") and extension.
void split_name(const std::string& name, std::string* base, std::string* extension);
