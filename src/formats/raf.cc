// Fujifilm RAF: a big-endian header that begins "FUJIFILMCCD-RAW ", then
// the format version, the camera's id and name. At 0x54 stand the position
// and length of a JPEG preview (whose Exif segment gives the date and the
// text tags), of the raw header directory and of the sensor data.
//
// The directory is a 32-bit entry count, then entries of a 16-bit tag, a
// 16-bit length and that many bytes. Tag 0x100 holds the full raw size as
// height and width (16 bits each): the picture's size.
#include "formats/raf.h"

#include <cstring>

#include "formats/exif_items.h"

namespace {

constexpr char SIGNATURE[] = "FUJIFILMCCD-RAW ";
constexpr size_t SIGNATURE_SIZE = sizeof SIGNATURE - 1;
constexpr size_t FAMILY_SIZE = 8;  // "FUJIFILM", which every RAF begins with
constexpr size_t POINTERS_AT = 0x54;
constexpr size_t HEADER_SIZE = POINTERS_AT + 24;
constexpr uint32_t FULL_SIZE_TAG = 0x100;
// Directory entries looked at, at most.
constexpr uint32_t MAX_ENTRIES = 4096;
// JPEG segments looked at for the Exif segment, at most.
constexpr int MAX_SEGMENTS = 64;

// The TIFF structure of the preview's Exif segment (empty without one).
Input preview_exif(Input jpeg) {
  unsigned char soi[2];
  if (!jpeg.read_exact(soi, 2) || soi[0] != 0xFF || soi[1] != 0xD8) return {};
  for (int i = 0; i < MAX_SEGMENTS; ++i) {
    unsigned char marker[4];
    if (!jpeg.read_exact(marker, 4) || marker[0] != 0xFF) return {};
    // No lengths after the start of the scan or the end of the picture.
    if (marker[1] == 0xDA || marker[1] == 0xD9) return {};
    uint32_t length = be16(marker + 2);
    if (length < 2 || length - 2 > jpeg.remaining()) return {};
    Input payload = jpeg.slice(jpeg.tell(), length - 2);
    unsigned char id[6];
    if (marker[1] == 0xE1 && payload.rewound().read_exact(id, 6) &&
        std::memcmp(id, "Exif\0\0", 6) == 0) {
      return payload.slice(6, payload.size());
    }
    jpeg.skip(length - 2);
  }
  return {};
}

// Reads the directory for the full raw size; the fault and its offset (in
// the directory) when the entries do not fit in it or the size is absent.
Fault read_directory(Input directory, uint32_t* width, uint32_t* height, uint64_t* at) {
  uint32_t count = 0;
  *at = 0;
  if (!directory.read_be32(&count)) return Fault::Truncated;
  if (count > MAX_ENTRIES) return Fault::LimitExceeded;
  bool found = false;
  for (uint32_t i = 0; i < count; ++i) {
    *at = directory.tell();
    uint32_t tag = 0, length = 0;
    if (!directory.read_be16(&tag) || !directory.read_be16(&length)) return Fault::Truncated;
    if (length > directory.remaining()) return Fault::LengthPastEnd;
    if (tag == FULL_SIZE_TAG && length >= 4 && !found) {
      uint32_t h = 0, w = 0;
      Input value = directory.slice(directory.tell(), length);
      value.read_be16(&h);
      value.read_be16(&w);
      *width = w;
      *height = h;
      found = true;
    }
    directory.skip(length);
  }
  *at = 0;
  return found ? Fault::None : Fault::BadHeader;
}

}  // namespace

bool probe_raf(ProbeContext& ctx) {
  Input& in = ctx.in;
  unsigned char header[HEADER_SIZE];
  size_t n = in.read(header, sizeof header);
  if (n < FAMILY_SIZE || std::memcmp(header, SIGNATURE, FAMILY_SIZE) != 0) return false;

  PictureFacts& e = ctx.facts;
  e.format = Format::Raw;
  ctx.report_name();
  ctx.report_label("RAW(RAF):");

  bool has_size = false;
  if (n < SIGNATURE_SIZE || std::memcmp(header, SIGNATURE, SIGNATURE_SIZE) != 0) {
    e.fail(n < SIGNATURE_SIZE ? Fault::Truncated : Fault::BadSignature, 0);
  } else if (n < HEADER_SIZE) {
    e.fail(Fault::Truncated, n);
  } else {
    // Each part: its position and length, inside the file.
    struct Part {
      uint64_t at, length;
    } parts[3];
    for (int i = 0; i < 3; ++i) {
      const unsigned char* p = header + POINTERS_AT + 8 * i;
      parts[i] = {be32(p), be32(p + 4)};
      if (parts[i].at > in.size() || parts[i].length > in.size() - parts[i].at) {
        e.fail(Fault::LengthPastEnd, POINTERS_AT + 8 * i);
      }
    }
    const Part& jpeg = parts[0];
    const Part& directory = parts[1];
    Input exif = preview_exif(in.slice(jpeg.at, jpeg.length));
    if (exif.size() > 0) report_exif_structure(ctx, exif);
    uint64_t at = 0;
    Fault f = read_directory(in.slice(directory.at, directory.length), &e.width, &e.height, &at);
    if (f != Fault::None) {
      e.fail(f, directory.at + at);
    } else {
      has_size = true;
    }
  }
  if (has_size) {
    ctx.report("%ux%upixels\t", e.width, e.height);
  }
  if (e.fault == Fault::None) e.pass();
  ctx.report_verdict();
  return true;
}
