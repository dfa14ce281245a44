// XCF: the "gimp xcf " signature, the version tag ("file" for the first
// version, "v" and digits for the later ones), then the canvas size and the
// base image type, big-endian. Only the first 32 bytes are read; a
// recognised version tag with the fields after it is OK whatever the size.
#include "formats/xcf.h"

#include <cstring>
#include <string>

namespace {

constexpr size_t HEADER_SIZE = 32;
constexpr size_t SIGNATURE_SIZE = 9;
constexpr size_t VERSION_OFFSET = 9;
constexpr size_t WIDTH_OFFSET = 14;
constexpr size_t HEIGHT_OFFSET = 18;
constexpr size_t TYPE_OFFSET = 25;  // last byte of the 32-bit base type
constexpr size_t USED_SIZE = TYPE_OFFSET + 1;

const char* image_type_label(unsigned type) {
  switch (type) {
    case 0: return "RGB Color ";
    case 1: return "Greyscale ";
    case 2: return "Indexed Color ";
    default: return "Unknown Image Type ";
  }
}

bool is_digit(unsigned char c) { return c >= '0' && c <= '9'; }

// The version as printed: "0" for the tag "file", the digits after "v"
// (up to a zero byte, at most 4) for the later tags. False when the tag is
// neither, or when the header does not hold it.
bool version_text(const unsigned char* h, size_t n, std::string* version) {
  if (n > VERSION_OFFSET && h[VERSION_OFFSET] == 'v') {
    for (size_t i = VERSION_OFFSET + 1; i < VERSION_OFFSET + 5 && i < n && h[i] != 0; ++i) {
      if (!is_digit(h[i])) return false;
      *version += static_cast<char>(h[i]);
    }
    return !version->empty();
  }
  if (n >= VERSION_OFFSET + 4 && std::memcmp(h + VERSION_OFFSET, "file", 4) == 0) {
    *version = "0";
    return true;
  }
  return false;
}

// Whether the file ends where the bytes it has of the version tag could
// still have become a tag ("fil", a lone "v").
bool tag_cut_short(const unsigned char* h, size_t n) {
  size_t have = n - VERSION_OFFSET;
  if (n < VERSION_OFFSET + 4 && std::memcmp(h + VERSION_OFFSET, "file", have) == 0) return true;
  return n == VERSION_OFFSET + 1 && h[VERSION_OFFSET] == 'v';
}

}  // namespace

bool probe_xcf(ProbeContext& ctx) {
  unsigned char h[HEADER_SIZE] = {0};
  size_t n = ctx.in.read(h, HEADER_SIZE);
  if (n < SIGNATURE_SIZE || std::memcmp(h, "gimp xcf ", SIGNATURE_SIZE) != 0) return false;

  PictureFacts& e = ctx.facts;
  ctx.report_name();
  ctx.report_label("GIMP XCF image data:");
  e.format = Format::Xcf;
  e.width = 0;
  e.height = 0;

  std::string version;
  if (!version_text(h, n, &version)) {
    e.fail(tag_cut_short(h, n) ? Fault::Truncated : Fault::BadSignature, VERSION_OFFSET);
    ctx.report("BAD\n");
    return true;
  }
  ctx.report("Version %s\t", version.c_str());

  // A header cut short before the fields that follow the version.
  if (n < USED_SIZE) {
    e.fail(Fault::Truncated, WIDTH_OFFSET);
    ctx.report("BAD\n");
    return true;
  }

  // Unsigned 32-bit sizes, printed and stored as they are; no size makes the
  // header damaged.
  uint32_t width = be32(h + WIDTH_OFFSET);
  uint32_t height = be32(h + HEIGHT_OFFSET);
  ctx.report("%ux%upixels\t", width, height);
  ctx.report("%s", image_type_label(h[TYPE_OFFSET]));
  e.width = width;
  e.height = height;
  e.pass();
  ctx.report_verdict();
  return true;
}
