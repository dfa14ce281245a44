/*
 * Reads fixed-width integers at positions within a ByteReaderState's area, in the byte order set
 * from a TIFF-style mark. Each get_*_at copies bytes through view_from and decodes them with the
 * inline getters. A read that runs out of bytes yields 0 and false.
 */
#include "formats/byte_order.h"

bool ByteReaderState::set_order_from_mark(const unsigned char* mark) {
  // Only the exact uppercase pairs are accepted. Anything else leaves byte_order untouched.
  if (mark[0] == 'M' && mark[1] == 'M') {
    byte_order = ByteOrder::Big;
    return true;
  }
  if (mark[0] == 'I' && mark[1] == 'I') {
    byte_order = ByteOrder::Little;
    return true;
  }
  return false;
}

Input ByteReaderState::view_from(uint64_t position) const {
  // The base is checked first so the subtraction cannot wrap. A position exactly at the end gives
  // an empty view, so every read from it fails.
  if (position < buffer_base || position - buffer_base > buffer.size()) return Input();
  size_t offset = static_cast<size_t>(position - buffer_base);
  return buffer.slice(offset, buffer.size() - offset);
}

bool ByteReaderState::get_u16_at(uint64_t position, uint32_t* value) const {
  unsigned char b[2];
  Input v = view_from(position);
  if (!v.read_exact(b, 2)) {
    *value = 0;
    return false;
  }
  *value = get_u16(b);
  return true;
}

bool ByteReaderState::get_u32_at(uint64_t position, uint32_t* value) const {
  unsigned char b[4];
  Input v = view_from(position);
  if (!v.read_exact(b, 4)) {
    *value = 0;
    return false;
  }
  *value = get_u32(b);
  return true;
}

bool ByteReaderState::get_u64_at(uint64_t position, uint64_t* value) const {
  unsigned char b[8];
  Input v = view_from(position);
  if (!v.read_exact(b, 8)) {
    *value = 0;
    return false;
  }
  *value = get_u64(b);
  return true;
}
