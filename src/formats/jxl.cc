// JPEG XL, as a bare codestream (FF 0A) or in a container of ISO base
// media boxes (see iso_box.h) that begins with the 12-byte signature box
// "JXL ". The codestream stands in
// one "jxlc" box or is split over "jxlp" boxes (each after a 4-byte
// counter); an "Exif" box holds a 4-byte offset and then a TIFF structure;
// a "brob" box holds another box compressed with Brotli and is not
// unpacked.
//
// The size comes from the codestream's size header, right after FF 0A: a
// bit stream read from the least significant bit of each byte.
#include "formats/jxl.h"

#include <cstring>

#include "formats/exif_items.h"
#include "formats/iso_box.h"

namespace {

constexpr unsigned char SIGNATURE_BOX[12] = {0,   0,   0,    0x0C, 'J',  'X',
                                             'L', ' ', 0x0D, 0x0A, 0x87, 0x0A};
// Boxes looked at, at most.
constexpr uint32_t MAX_BOXES = 1u << 16;

// Bits from the least significant bit of each byte on; missing bits read
// as 0 and are remembered.
class BitReader {
 public:
  explicit BitReader(Input in) : in_(in) {}
  uint32_t bits(unsigned n) {
    uint32_t v = 0;
    for (unsigned i = 0; i < n; ++i) {
      if (left_ == 0) {
        int c = in_.getc();
        if (c < 0) {
          short_ = true;
          c = 0;
        }
        byte_ = static_cast<uint32_t>(c);
        left_ = 8;
      }
      v |= (byte_ & 1) << i;
      byte_ >>= 1;
      --left_;
    }
    return v;
  }
  bool ran_short() const { return short_; }

 private:
  Input in_;
  uint32_t byte_ = 0;
  unsigned left_ = 0;
  bool short_ = false;
};

// An edge of the size header that is not a multiple of 8 below 257: a
// 2-bit selector, then 9, 13, 18 or 30 bits for the edge minus one.
uint64_t edge(BitReader& r) {
  static constexpr unsigned WIDTHS[4] = {9, 13, 18, 30};
  return uint64_t{r.bits(WIDTHS[r.bits(2)])} + 1;
}

// Reads the size header of a codestream (FF 0A first); the fault when the
// codestream does not begin so or ends inside the header.
Fault read_size_header(Input codestream, uint32_t* width, uint32_t* height) {
  unsigned char signature[2];
  if (!codestream.read_exact(signature, 2)) return Fault::Truncated;
  if (signature[0] != 0xFF || signature[1] != 0x0A) return Fault::BadSignature;
  // The width as a ratio of the height, for ratios 1 to 7.
  static constexpr uint32_t RATIOS[8][2] = {{0, 0}, {1, 1},  {12, 10}, {4, 3},
                                            {3, 2}, {16, 9}, {5, 4},   {2, 1}};
  BitReader r(codestream);
  bool small = r.bits(1) != 0;
  uint64_t h = small ? (uint64_t{r.bits(5)} + 1) * 8 : edge(r);
  uint32_t ratio = r.bits(3);
  uint64_t w = 0;
  if (ratio != 0) {
    w = h * RATIOS[ratio][0] / RATIOS[ratio][1];
  } else {
    w = small ? (uint64_t{r.bits(5)} + 1) * 8 : edge(r);
  }
  if (r.ran_short()) return Fault::Truncated;
  // An edge is at most 2^30 and a ratio at most doubles it.
  *width = static_cast<uint32_t>(w);
  *height = static_cast<uint32_t>(h);
  return Fault::None;
}

}  // namespace

bool probe_jxl(ProbeContext& ctx) {
  Input& in = ctx.in;
  unsigned char head[12];
  size_t n = in.read(head, sizeof head);
  bool bare = n >= 2 && head[0] == 0xFF && head[1] == 0x0A;
  bool container = n == sizeof head && std::memcmp(head, SIGNATURE_BOX, sizeof head) == 0;
  if (!bare && !container) return false;

  PictureFacts& e = ctx.facts;
  e.format = Format::Jxl;
  ctx.report_name();
  ctx.report_label(bare ? "JPEG XL(codestream):" : "JPEG XL(container):");

  Input codestream;
  uint64_t codestream_at = 0;
  bool has_codestream = false;
  if (bare) {
    codestream = in.rewound();
    has_codestream = true;
  } else {
    // The boxes, the signature box first, chain to the end of the file.
    BoxWalker walk(in.rewound());
    BoxHeader box;
    bool has_exif = false;
    for (uint32_t count = 0; walk.next(&box); ++count) {
      if (count == MAX_BOXES) {
        e.fail(Fault::LimitExceeded, box.offset);
        break;
      }
      Input payload = walk.payload(box);
      if (!has_codestream && box.type == fourcc("jxlc")) {
        codestream = payload;
        codestream_at = box.payload_offset();
        has_codestream = true;
      } else if (!has_codestream && box.type == fourcc("jxlp")) {
        codestream = payload.slice(4, payload.size());
        codestream_at = box.payload_offset() + 4;
        has_codestream = true;
      } else if (!has_exif && box.type == fourcc("Exif")) {
        has_exif = true;
        uint32_t offset = 0;
        Input exif = payload;
        if (exif.read_be32(&offset) && offset <= exif.remaining()) {
          report_exif_structure(ctx, payload.slice(4 + size_t{offset}, payload.size()));
        } else {
          e.fail(Fault::BadOffset, box.payload_offset());
        }
      }
    }
    if (walk.fault() != Fault::None) e.fail(walk.fault(), walk.fault_offset());
  }

  if (has_codestream) {
    Fault fault = read_size_header(codestream, &e.width, &e.height);
    if (fault == Fault::None) {
      ctx.report("%ux%upixels\t", e.width, e.height);
    } else {
      e.fail(fault, codestream_at);
    }
  } else {
    e.fail(Fault::BadHeader, in.size());
  }
  if (e.fault == Fault::None) e.pass();
  ctx.report_verdict();
  return true;
}
