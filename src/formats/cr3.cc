// Canon CR3: ISO base media boxes (see iso_box.h) whose first box "ftyp"
// names the brand "crx ". In "moov" a Canon "uuid" box holds CMT1, a TIFF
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
#include "formats/iso_box.h"

namespace {

constexpr unsigned char CANON_UUID[16] = {0x85, 0xC0, 0xB6, 0x87, 0x82, 0x0F, 0x11, 0xE0,
                                          0x81, 0x11, 0xF4, 0xCE, 0x46, 0x2B, 0x6A, 0x48};
// Boxes looked at in one parent, at most.
constexpr uint32_t MAX_BOXES = 4096;
constexpr uint16_t IMAGE_WIDTH = 0x100;
constexpr uint16_t IMAGE_LENGTH = 0x101;

// The next box of a walk, or false at its end; a walk of too many boxes
// ends with a fault.
bool next_box(BoxWalker& walk, uint32_t* count, BoxHeader* box, PictureFacts& e) {
  if (!walk.next(box)) {
    if (walk.fault() != Fault::None) e.fail(walk.fault(), walk.fault_offset());
    return false;
  }
  if (++*count > MAX_BOXES) {
    e.fail(Fault::LimitExceeded, box->offset);
    return false;
  }
  return true;
}

struct CanonBoxes {
  bool found = false;
  Input cmt1, cmt2;
  uint64_t cmt1_at = 0;
};

// Walks moov for the Canon box and that box for CMT1 and CMT2; a fault
// met is given to the facts.
void walk_moov(const BoxWalker& top, const BoxHeader& moov, CanonBoxes* canon, PictureFacts& e) {
  BoxWalker walk = top.children(moov);
  BoxHeader box;
  uint32_t count = 0;
  while (next_box(walk, &count, &box, e)) {
    if (box.type != fourcc("uuid") || std::memcmp(box.uuid, CANON_UUID, 16) != 0 || canon->found) {
      continue;
    }
    canon->found = true;
    BoxWalker inner = walk.children(box);
    BoxHeader item;
    uint32_t items = 0;
    while (next_box(inner, &items, &item, e)) {
      if (item.type == fourcc("CMT1")) {
        canon->cmt1 = inner.payload(item);
        canon->cmt1_at = item.payload_offset();
      } else if (item.type == fourcc("CMT2")) {
        canon->cmt2 = inner.payload(item);
      }
    }
  }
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
  ctx.report_label("RAW(CR3):");

  CanonBoxes canon;
  BoxWalker top(in.rewound());
  BoxHeader box;
  uint32_t count = 0;
  bool has_moov = false;
  while (next_box(top, &count, &box, e)) {
    if (box.type == fourcc("moov") && !has_moov) {
      has_moov = true;
      walk_moov(top, box, &canon, e);
    }
  }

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
    ctx.report("%ux%upixels\t", e.width, e.height);
  } else if (main.valid) {
    e.fail(Fault::BadHeader, canon.cmt1_at);
  }
  if (e.fault == Fault::None) e.pass();
  ctx.report_verdict();
  return true;
}
