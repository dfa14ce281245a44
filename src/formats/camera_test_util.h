// Builds TIFF structures and JPEG segments for the tests of the TIFF, JPEG
// and Exif readers.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "formats/probe_test_util.h"

// One directory of a TIFF structure in either byte order. Values longer
// than 4 bytes are placed right after the directory.
class TiffBuilder {
 public:
  explicit TiffBuilder(bool big_endian) : big_(big_endian) {}

  std::string u16(uint32_t v) const { return big_ ? be16s(v) : le16s(v); }
  std::string u32(uint32_t v) const { return big_ ? be32s(v) : le32s(v); }
  std::string mark() const { return big_ ? "MM" : "II"; }

  // An entry whose value bytes are given in file order.
  TiffBuilder& add(uint16_t tag, uint16_t type, uint32_t count, const std::string& value) {
    entries_.push_back({tag, type, count, value});
    return *this;
  }
  TiffBuilder& add_short(uint16_t tag, uint32_t v) { return add(tag, 3, 1, u16(v)); }
  TiffBuilder& add_long(uint16_t tag, uint32_t v) { return add(tag, 4, 1, u32(v)); }
  TiffBuilder& add_ascii(uint16_t tag, const std::string& text) {
    return add(tag, 2, static_cast<uint32_t>(text.size() + 1), text + std::string(1, '\0'));
  }

  // The directory as it lies at position `at`, followed by its values.
  std::string directory(uint32_t at, uint32_t next = 0) const {
    uint32_t values_at = at + 2 + 12 * static_cast<uint32_t>(entries_.size()) + 4;
    std::string dir = u16(static_cast<uint32_t>(entries_.size()));
    std::string values;
    for (const Entry& e : entries_) {
      dir += u16(e.tag) + u16(e.type) + u32(e.count);
      if (e.value.size() <= 4) {
        dir += e.value + std::string(4 - e.value.size(), '\0');
      } else {
        dir += u32(values_at + static_cast<uint32_t>(values.size()));
        values += e.value;
      }
    }
    return dir + u32(next) + values;
  }

  // A whole TIFF structure: header, then this directory at position 8.
  std::string tiff() const { return mark() + u16(42) + u32(8) + directory(8); }

 private:
  struct Entry {
    uint16_t tag;
    uint16_t type;
    uint32_t count;
    std::string value;
  };
  bool big_;
  std::vector<Entry> entries_;
};

// A JPEG marker segment: FF, the code, the length and the payload.
inline std::string jpeg_segment(unsigned code, const std::string& payload) {
  return std::string{'\xFF', static_cast<char>(code)} +
         be16s(static_cast<uint32_t>(payload.size() + 2)) + payload;
}

inline const std::string JPEG_SOI_BYTES = "\xFF\xD8";
inline const std::string JPEG_EOI_BYTES = "\xFF\xD9";

// A baseline frame header: precision 8, the size, three components.
inline std::string jpeg_frame(unsigned code, uint32_t width, uint32_t height) {
  return jpeg_segment(code, std::string(1, '\x08') + be16s(height) + be16s(width) +
                                std::string("\x03\x01\x22\x00\x02\x11\x01\x03\x11\x01", 10));
}

// A scan: its header, then the entropy-coded bytes as given.
inline std::string jpeg_scan(const std::string& data) {
  return jpeg_segment(0xDA, std::string("\x03\x01\x00\x02\x11\x03\x11\x00\x3F\x00", 10)) + data;
}

using Fill = std::function<void(TiffBuilder&)>;

// The TIFF structure of an Exif block: IFD0 at 8 and, when `exif` adds
// entries, an Exif IFD right after IFD0 with a pointer to it.
inline std::string exif_tiff(bool big, const Fill& ifd0, const Fill& exif) {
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

// An Exif APP1 segment around a TIFF structure.
inline std::string app1(const std::string& tiff) {
  return jpeg_segment(0xE1, std::string("Exif\0\0", 6) + tiff);
}
