// Canon CR3: ISO base media boxes (a 32-bit big-endian size, 1 for a
// 64-bit size after the type, 0 for the rest of the parent; a type of four
// characters; a "uuid" box adds a 16-byte id) whose first box "ftyp" names
// the brand "crx ". In "moov" a Canon "uuid" box holds CMT1, a TIFF
// structure with the first directory (text tags, date changed), and CMT2,
// one with the Exif directory (the date taken, the picture's size as
// PixelXDimension and PixelYDimension); without these the first
// directory's ImageWidth and ImageLength give the size.
//
// The boxes of the top level, of "moov" and of the Canon box must each
// chain to the end of their parent. Only the box headers and CMT1 and CMT2
// are read: the sensor data in "mdat" is stepped over.
#include "formats/cr3.h"

#include <cstring>

#include "formats/exif_items.h"

namespace {

constexpr unsigned char CANON_UUID[16] = {0x85, 0xC0, 0xB6, 0x87, 0x82, 0x0F, 0x11, 0xE0,
                                          0x81, 0x11, 0xF4, 0xCE, 0x46, 0x2B, 0x6A, 0x48};
// Boxes looked at in one parent, at most.
constexpr uint32_t MAX_BOXES = 4096;
constexpr uint16_t IMAGE_WIDTH = 0x100;
constexpr uint16_t IMAGE_LENGTH = 0x101;

struct Box {
  uint64_t at = 0;  // file offset of the box
  unsigned char type[4] = {};
  Input payload;  // after the header (and a uuid box's id)
  uint64_t payload_at = 0;
  unsigned char uuid[16] = {};
};

// The boxes of one parent, one after another. A box that cannot be read,
// or runs past its parent, ends the walk with a fault.
class BoxWalk {
 public:
  BoxWalk(Input parent, uint64_t parent_at) : parent_(parent), base_(parent_at) {}

  bool next(Box* box) {
    if (fault_ != Fault::None || parent_.at_end()) return false;
    if (++count_ > MAX_BOXES) return stop(Fault::SizeOutOfRange, parent_.tell());
    uint64_t start = parent_.tell();
    uint64_t left = parent_.remaining();
    uint32_t size32 = 0;
    if (!parent_.read_be32(&size32) || !parent_.read_exact(box->type, 4)) {
      return stop(Fault::Truncated, start);
    }
    uint64_t header = 8;
    uint64_t size = size32;
    if (size32 == 1) {
      uint32_t high = 0, low = 0;
      if (!parent_.read_be32(&high) || !parent_.read_be32(&low))
        return stop(Fault::Truncated, start);
      size = uint64_t{high} << 32 | low;
      header = 16;
    } else if (size32 == 0) {
      size = left;
    }
    if (std::memcmp(box->type, "uuid", 4) == 0) {
      if (!parent_.read_exact(box->uuid, 16)) return stop(Fault::Truncated, start);
      header += 16;
    }
    if (size < header) return stop(Fault::SizeOutOfRange, start);
    box->at = base_ + start;
    box->payload_at = box->at + header;
    if (size > left) {
      stop(Fault::LengthPastEnd, start);
      size = left;
      box->payload =
          parent_.slice(static_cast<size_t>(start + header), static_cast<size_t>(size - header));
      return true;  // what there is of the last box is still looked at
    }
    box->payload =
        parent_.slice(static_cast<size_t>(start + header), static_cast<size_t>(size - header));
    parent_.seek(start + size);
    return true;
  }

  Fault fault() const { return fault_; }
  uint64_t fault_at() const { return fault_at_; }

 private:
  bool stop(Fault fault, uint64_t at) {
    if (fault_ == Fault::None) {
      fault_ = fault;
      fault_at_ = base_ + at;
    }
    parent_.seek(parent_.size());
    return false;
  }

  Input parent_;
  uint64_t base_;
  uint32_t count_ = 0;
  Fault fault_ = Fault::None;
  uint64_t fault_at_ = 0;
};

bool is(const Box& box, const char* type) { return std::memcmp(box.type, type, 4) == 0; }

struct CanonBoxes {
  bool found = false;
  Input cmt1, cmt2;
  uint64_t cmt1_at = 0;
};

// Walks moov for the Canon box and that box for CMT1 and CMT2; a fault
// met is given to the facts.
void walk_moov(const Box& moov, CanonBoxes* canon, PictureFacts& e) {
  BoxWalk walk(moov.payload, moov.payload_at);
  Box box;
  while (walk.next(&box)) {
    if (!is(box, "uuid") || std::memcmp(box.uuid, CANON_UUID, 16) != 0 || canon->found) continue;
    canon->found = true;
    BoxWalk inner(box.payload, box.payload_at);
    Box item;
    while (inner.next(&item)) {
      if (is(item, "CMT1")) {
        canon->cmt1 = item.payload;
        canon->cmt1_at = item.payload_at;
      } else if (is(item, "CMT2")) {
        canon->cmt2 = item.payload;
      }
    }
    if (inner.fault() != Fault::None) e.fail(inner.fault(), inner.fault_at());
  }
  if (walk.fault() != Fault::None) e.fail(walk.fault(), walk.fault_at());
}

}  // namespace

bool probe_cr3(ProbeContext& ctx) {
  Input& in = ctx.in;
  unsigned char head[12];
  if (!in.read_exact(head, sizeof head)) return false;
  if (std::memcmp(head + 4, "ftyp", 4) != 0 || std::memcmp(head + 8, "crx ", 4) != 0) return false;

  PictureFacts& e = ctx.facts;
  e.format = Format::Raw;
  ctx.report_name();
  ctx.report("RAW(CR3):\t");

  CanonBoxes canon;
  BoxWalk top(in.rewound(), 0);
  Box box;
  bool has_moov = false;
  while (top.next(&box)) {
    if (is(box, "moov") && !has_moov) {
      has_moov = true;
      walk_moov(box, &canon, e);
    }
  }
  if (top.fault() != Fault::None) e.fail(top.fault(), top.fault_at());

  TiffArea main = open_tiff_area(canon.cmt1);
  TiffArea exif = open_tiff_area(canon.cmt2);
  bool has_size = false;
  if (!main.valid) {
    e.fail(Fault::BadHeader, canon.found ? canon.cmt1_at : in.size());
  } else {
    ExifSize size =
        report_exif_items(ctx, main, main.first, exif, exif.valid ? &exif.first : nullptr);
    uint32_t w = 0, h = 0;
    if (size.width > 0 && size.height > 0) {
      e.width = size.width;
      e.height = size.height;
      has_size = true;
    } else if (tiff_unsigned(main, main.first, IMAGE_WIDTH, &w) &&
               tiff_unsigned(main, main.first, IMAGE_LENGTH, &h)) {
      e.width = w;
      e.height = h;
      has_size = true;
    }
  }
  if (has_size) {
    ctx.report("%lldx%lldpixels\t", static_cast<long long>(e.width),
               static_cast<long long>(e.height));
  } else if (main.valid) {
    e.fail(Fault::BadHeader, canon.cmt1_at);
  }
  if (e.fault == Fault::None) e.pass();
  ctx.report_verdict();
  return true;
}
