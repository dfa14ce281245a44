// Integers whose byte order is chosen by the file ("II" little-endian,
// "MM" big-endian), as in TIFF and in the TIFF structure inside Exif.
//
// A ByteReaderState belongs to one reader call: the TIFF and Exif readers
// each make their own and pass it to the directory helpers. Its buffer is
// the byte area that positions refer to (the whole file for TIFF, the TIFF
// structure inside the APP1 segment for Exif); a position is an offset in
// that area plus `buffer_base`. Positions outside the area read nothing.
#pragma once

#include <cstdint>

#include "platform/input.h"

enum class ByteOrder {
  Unset,   // no mark read yet: values read little-endian
  Little,  // "II"
  Big,     // "MM"
};

struct ByteReaderState {
  ByteOrder byte_order = ByteOrder::Unset;
  Input buffer;              // the area that positions refer to
  uint64_t buffer_base = 0;  // the position of the area's first byte

  bool big_endian() const { return byte_order == ByteOrder::Big; }

  // Sets the order from a two-byte mark; false (order unchanged) when the
  // mark is neither "II" nor "MM".
  bool set_order_from_mark(const unsigned char* mark);

  // Values of bytes already copied out of the area.
  uint32_t get_u16(const unsigned char* p) const { return big_endian() ? be16(p) : le16(p); }
  uint32_t get_u32(const unsigned char* p) const { return big_endian() ? be32(p) : le32(p); }
  uint64_t get_u64(const unsigned char* p) const {
    uint64_t high = get_u32(big_endian() ? p : p + 4), low = get_u32(big_endian() ? p + 4 : p);
    return (high << 32) | low;
  }

  // Values at a position of the area. False, with the value 0, when the
  // bytes are not all inside it.
  bool get_u16_at(uint64_t position, uint32_t* value) const;
  bool get_u32_at(uint64_t position, uint32_t* value) const;
  bool get_u64_at(uint64_t position, uint64_t* value) const;

  // The bytes of the area from a position to its end (empty when the
  // position lies outside it).
  Input view_from(uint64_t position) const;
};
