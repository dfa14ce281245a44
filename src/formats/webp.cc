// WebP: a RIFF file of form "WEBP". After the 12-byte header come chunks of
// a four-character code, a 32-bit little-endian payload size and the
// payload, padded to an even length. The picture is a lossy "VP8 " chunk, a
// lossless "VP8L" chunk, or an extended file whose first chunk "VP8X"
// gives the canvas size (its frames and alpha in chunks after it). An
// "EXIF" chunk holds a TIFF structure, sometimes after "Exif\0\0".
//
// Only the chunk headers and the few bytes of the chunks that are used are
// read: a chunk's payload is stepped over.
#include "formats/webp.h"

#include <cstring>

#include "formats/exif_items.h"

namespace {

constexpr size_t RIFF_HEADER_SIZE = 12;
constexpr size_t CHUNK_HEADER_SIZE = 8;
// Chunks looked at, at most (an animation has one per frame).
constexpr uint32_t MAX_CHUNKS = 1u << 20;

enum class Kind { None, Lossy, Lossless, Extended };

const char* label(Kind kind) {
  switch (kind) {
    case Kind::Lossless: return "WebP(VP8L):";
    case Kind::Extended: return "WebP(VP8X):";
    default: return "WebP(VP8):";
  }
}

uint32_t le24(const unsigned char* p) {
  return uint32_t{p[0]} | uint32_t{p[1]} << 8 | uint32_t{p[2]} << 16;
}

struct Picture {
  Kind kind = Kind::None;
  uint32_t width = 0;
  uint32_t height = 0;
  bool has_size = false;
};

// The size from an image chunk's first bytes; the fault when they do not
// hold one.
Fault read_size(Kind kind, Input payload, Picture* picture) {
  unsigned char p[10];
  size_t n = payload.read(p, sizeof p);
  picture->kind = kind;
  switch (kind) {
    case Kind::Lossy:
      // A frame tag of 3 bytes, the start code 9D 01 2A, then 14-bit
      // width and height (the top two bits are the scale).
      if (n < 10) return Fault::Truncated;
      if (p[3] != 0x9D || p[4] != 0x01 || p[5] != 0x2A) return Fault::BadSignature;
      picture->width = le16(p + 6) & 0x3FFF;
      picture->height = le16(p + 8) & 0x3FFF;
      break;
    case Kind::Lossless: {
      // The signature 2F, then width - 1 and height - 1 in 14 bits each.
      if (n < 5) return Fault::Truncated;
      if (p[0] != 0x2F) return Fault::BadSignature;
      uint32_t bits = le32(p + 1);
      picture->width = (bits & 0x3FFF) + 1;
      picture->height = ((bits >> 14) & 0x3FFF) + 1;
      break;
    }
    case Kind::Extended:
      // Flags and 3 reserved bytes, then canvas width - 1 and height - 1
      // in 24 bits each.
      if (n < 10) return Fault::Truncated;
      picture->width = le24(p + 4) + 1;
      picture->height = le24(p + 7) + 1;
      break;
    case Kind::None: return Fault::None;
  }
  picture->has_size = true;
  return Fault::None;
}

Kind kind_of(const unsigned char* code) {
  if (std::memcmp(code, "VP8 ", 4) == 0) return Kind::Lossy;
  if (std::memcmp(code, "VP8L", 4) == 0) return Kind::Lossless;
  if (std::memcmp(code, "VP8X", 4) == 0) return Kind::Extended;
  return Kind::None;
}

}  // namespace

bool probe_webp(ProbeContext& ctx) {
  Input& in = ctx.in;
  unsigned char header[RIFF_HEADER_SIZE];
  if (!in.read_exact(header, sizeof header)) return false;
  if (std::memcmp(header, "RIFF", 4) != 0 || std::memcmp(header + 8, "WEBP", 4) != 0) return false;

  PictureFacts& e = ctx.facts;
  e.format = Format::Webp;

  // The chunks lie inside the RIFF size, and the RIFF size ends the file.
  uint64_t riff_end = 8 + uint64_t{le32(header + 4)};
  uint64_t end = riff_end;
  if (riff_end > in.size()) {
    e.fail(Fault::LengthPastEnd, 4);
    end = in.size();
  }

  Picture picture;
  uint64_t picture_at = 0;  // where the chunk that gives the size begins
  Input exif;
  bool has_exif = false;
  uint64_t at = RIFF_HEADER_SIZE;
  for (uint32_t count = 0; at < end; ++count) {
    if (count == MAX_CHUNKS) {
      e.fail(Fault::LimitExceeded, at);
      break;
    }
    unsigned char chunk[CHUNK_HEADER_SIZE];
    Input head = in.slice(static_cast<size_t>(at), static_cast<size_t>(end - at));
    if (!head.read_exact(chunk, sizeof chunk)) {
      e.fail(Fault::Truncated, at);
      break;
    }
    uint64_t size = le32(chunk + 4);
    uint64_t padded = size + (size & 1);
    if (padded > end - at - CHUNK_HEADER_SIZE) {
      e.fail(Fault::LengthPastEnd, at + 4);
      size = end - at - CHUNK_HEADER_SIZE < size ? end - at - CHUNK_HEADER_SIZE : size;
      padded = end - at - CHUNK_HEADER_SIZE;
    }
    Input payload =
        in.slice(static_cast<size_t>(at + CHUNK_HEADER_SIZE), static_cast<size_t>(size));
    Kind kind = kind_of(chunk);
    // The size comes from the first image chunk; an extended file's canvas
    // stands first and is the picture's size.
    if (count > 0 && kind == Kind::Extended) e.fail(Fault::BadOrder, at);
    if (kind != Kind::None && picture.kind == Kind::None) {
      Fault size_fault = read_size(kind, payload, &picture);
      picture_at = at + CHUNK_HEADER_SIZE;
      if (size_fault != Fault::None) e.fail(size_fault, at + CHUNK_HEADER_SIZE);
    }
    if (std::memcmp(chunk, "EXIF", 4) == 0 && !has_exif) {
      has_exif = true;
      exif = payload;
      unsigned char prefix[6];
      if (exif.rewound().read_exact(prefix, sizeof prefix) &&
          std::memcmp(prefix, "Exif\0\0", 6) == 0) {
        exif = payload.slice(6, payload.size());
      }
    }
    at += CHUNK_HEADER_SIZE + padded;
  }
  if (!picture.has_size) e.fail(Fault::BadHeader, RIFF_HEADER_SIZE);
  if (picture.has_size && (picture.width == 0 || picture.height == 0)) {
    e.fail(Fault::BadDimensions, picture_at);
  }
  if (e.fault == Fault::None && riff_end < in.size()) e.fail(Fault::TrailingData, riff_end);

  ctx.report_name();
  ctx.report_label(label(picture.kind));
  if (has_exif) report_exif_structure(ctx, exif);
  if (picture.has_size) {
    e.width = picture.width;
    e.height = picture.height;
    ctx.report("%ux%upixels\t", e.width, e.height);
  }
  if (e.fault == Fault::None) e.pass();
  ctx.report_verdict();
  return true;
}
