// Boxes of the ISO base media file format (HEIF, AVIF, MP4, CR3).
//
// A box: a 32-bit big-endian size, a four-character type, a 64-bit size
// when the 32-bit one is 1, a 16-byte extended type when the type is
// "uuid", then the payload. The size counts the whole box; 0 means that
// the box runs to the end of the area that holds it (the file, for a
// top-level box). A full box begins its payload with a version byte and
// 24 bits of flags.
//
// BoxWalker steps over the boxes that lie one after another in an area
// (the file, or a box's payload) and reads only their headers. Every box
// is bounded by the area: a size that is smaller than its header or runs
// past the area stops the walk with a fault, and so does a walk nested
// deeper than MAX_BOX_DEPTH. The walk is sound when the last box ends
// exactly at the end of the area (at the top level, zero bytes may follow
// the last box).
#pragma once

#include <cstdint>

#include "core/fault.h"
#include "platform/input.h"

// A four-character code as a big-endian number: fourcc("ftyp").
constexpr uint32_t fourcc(const char (&code)[5]) {
  return (uint32_t{static_cast<unsigned char>(code[0])} << 24) |
         (uint32_t{static_cast<unsigned char>(code[1])} << 16) |
         (uint32_t{static_cast<unsigned char>(code[2])} << 8) |
         uint32_t{static_cast<unsigned char>(code[3])};
}

// Levels of boxes inside boxes that a walk follows.
inline constexpr int MAX_BOX_DEPTH = 16;

struct BoxHeader {
  uint32_t type = 0;
  uint64_t offset = 0;          // of the box's first byte, in the file
  uint64_t size = 0;            // of the whole box, header included, as resolved
  uint32_t header_size = 0;     // 8, 16 with a 64-bit size, 16 more for "uuid"
  unsigned char uuid[16] = {};  // the extended type of a "uuid" box

  uint64_t payload_offset() const { return offset + header_size; }
  uint64_t payload_size() const { return size - header_size; }
  uint64_t end() const { return offset + size; }
};

class BoxWalker {
 public:
  // The top level of a file: `file` is the whole file.
  explicit BoxWalker(const Input& file) : BoxWalker(file, 0, file.size(), 0, true) {}

  // The next box of the area. False at the end of the area, and when the
  // walk stops at a fault (fault() then tells).
  bool next(BoxHeader* box);

  // A walk over the boxes inside `box`, from `skip` bytes into its payload
  // (4 for the version and flags of a full box, more for boxes with fields
  // before their children). The walk is faulted at once when it would be
  // nested too deep or `skip` runs past the payload.
  BoxWalker children(const BoxHeader& box, uint64_t skip = 0) const;

  // The payload of a box, bounded by the box.
  Input payload(const BoxHeader& box) const {
    return file_.slice(box.payload_offset(), box.payload_size());
  }

  // Fault::None while the walk is sound; else the fault and the offset of
  // the box (or the bytes) at fault.
  Fault fault() const { return fault_; }
  uint64_t fault_offset() const { return fault_offset_; }
  // True when the walk has reached the end of its area without a fault.
  bool done() const { return fault_ == Fault::None && pos_ >= end_; }
  int depth() const { return depth_; }

 private:
  BoxWalker(const Input& file, uint64_t begin, uint64_t end, int depth, bool top)
      : file_(file), pos_(begin), end_(end), depth_(depth), top_(top) {}
  bool stop(Fault fault, uint64_t offset);

  Input file_;
  uint64_t pos_ = 0;
  uint64_t end_ = 0;
  int depth_ = 0;
  bool top_ = false;
  Fault fault_ = Fault::None;
  uint64_t fault_offset_ = 0;
};

// The version and flags of a full box; false when its payload is shorter
// than 4 bytes.
bool read_full_box_header(Input& payload, uint32_t* version, uint32_t* flags);
