// JPEG XL, as a bare codestream (FF 0A) or in a container of boxes that
// begins with the 12-byte signature box "JXL ". A box is a 32-bit
// big-endian size (1: a 64-bit size follows the type; 0: to the end of the
// file), a four-character type and the payload. The codestream stands in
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
Fault read_size_header(Input codestream, int64_t* width, int64_t* height) {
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
  *width = static_cast<int64_t>(w);
  *height = static_cast<int64_t>(h);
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
  ctx.report(bare ? "JPEG XL(codestream):\t" : "JPEG XL(container):\t");

  Input codestream;
  uint64_t codestream_at = 0;
  bool has_codestream = false;
  if (bare) {
    codestream = in.rewound();
    has_codestream = true;
  } else {
    // The boxes after the signature box chain to the end of the file.
    uint64_t at = sizeof head;
    bool has_exif = false;
    for (uint32_t count = 0; at < in.size(); ++count) {
      if (count == MAX_BOXES) {
        e.fail(Fault::SizeOutOfRange, at);
        break;
      }
      unsigned char box[16];
      Input header = in.slice(static_cast<size_t>(at), 16);
      size_t got = header.read(box, sizeof box);
      if (got < 8) {
        e.fail(Fault::Truncated, at);
        break;
      }
      uint64_t left = in.size() - at;
      uint64_t size = be32(box);
      uint64_t header_size = 8;
      if (size == 1) {
        if (got < 16) {
          e.fail(Fault::Truncated, at);
          break;
        }
        size = uint64_t{be32(box + 8)} << 32 | be32(box + 12);
        header_size = 16;
      } else if (size == 0) {
        size = left;
      }
      if (size < header_size) {
        e.fail(Fault::SizeOutOfRange, at);
        break;
      }
      if (size > left) {
        e.fail(Fault::LengthPastEnd, at);
        size = left;
      }
      Input payload =
          in.slice(static_cast<size_t>(at + header_size), static_cast<size_t>(size - header_size));
      const unsigned char* type = box + 4;
      if (!has_codestream && std::memcmp(type, "jxlc", 4) == 0) {
        codestream = payload;
        codestream_at = at + header_size;
        has_codestream = true;
      } else if (!has_codestream && std::memcmp(type, "jxlp", 4) == 0) {
        codestream = payload.slice(4, payload.size());
        codestream_at = at + header_size + 4;
        has_codestream = true;
      } else if (!has_exif && std::memcmp(type, "Exif", 4) == 0) {
        has_exif = true;
        uint32_t offset = 0;
        Input exif = payload;
        if (exif.read_be32(&offset) && offset <= exif.remaining()) {
          report_exif_structure(ctx, payload.slice(4 + size_t{offset}, payload.size()));
        } else {
          e.fail(Fault::BadOffset, at + header_size);
        }
      }
      at += size;
    }
  }

  if (has_codestream) {
    Fault fault = read_size_header(codestream, &e.width, &e.height);
    if (fault == Fault::None) {
      ctx.report("%lldx%lldpixels\t", static_cast<long long>(e.width),
                 static_cast<long long>(e.height));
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
