// MNG: the signature, the frame size from the header chunk (MHDR) that
// follows it, and a verdict taken from the very end of the file: a complete
// stream ends with the data-less MEND chunk, so its last 8 bytes are "MEND"
// and the chunk's check value. The chunks in between are not walked.
#include "formats/mng.h"

#include <cstring>

namespace {

const unsigned char MNG_SIGNATURE[8] = {0x8A, 'M', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A};
const unsigned char END_CHUNK_TYPE[4] = {'M', 'E', 'N', 'D'};

// Offsets in the first 32 bytes of the file.
constexpr size_t FRAME_WIDTH = 16;
constexpr size_t FRAME_HEIGHT = 20;
constexpr size_t BITS_BYTE = 24;
constexpr size_t COLOUR_BYTE = 25;
constexpr size_t INTERLACE_BYTE = 28;

// "\b/color" is deliberate: the backspace takes back the blank after the
// bit depth, as reports have always shown it.
const char* colour_label(unsigned value) {
  switch (value) {
    case 0: return "grayscale ";
    case 2: return "\b/color RGB ";
    case 3: return "colormap ";
    case 4: return "gray+alpha ";
    case 6: return "\b/color RGBA ";
    default: return "unknown ";
  }
}

const char* interlace_label(unsigned value) {
  switch (value) {
    case 0: return "non-interlaced ";
    case 1: return "interlaced ";
    default: return "unknown ";
  }
}

// True when the file's last 8 bytes begin with the end chunk's type.
bool ends_with_end_chunk(Input& in) {
  if (in.size() < 8) return false;
  unsigned char tail[8];
  in.seek(in.size() - 8);
  return in.read_exact(tail, 8) && std::memcmp(tail, END_CHUNK_TYPE, 4) == 0;
}

}  // namespace

bool probe_mng(ProbeContext& ctx) {
  Input& in = ctx.in;
  unsigned char head[32] = {0};  // bytes a short file does not supply read as 0
  in.read(head, sizeof head);
  if (in.size() < 8 || std::memcmp(head, MNG_SIGNATURE, 8) != 0) return false;

  PictureFacts& e = ctx.facts;
  ctx.report_name();
  ctx.report_label("MNG:");
  e.format = Format::Mng;
  e.width = be32(head + FRAME_WIDTH);
  e.height = be32(head + FRAME_HEIGHT);

  ctx.report("%ux%u\t", e.width, e.height);
  ctx.report("%d-bit ", head[BITS_BYTE]);
  ctx.report("%s", colour_label(head[COLOUR_BYTE]));
  ctx.report("%s", interlace_label(head[INTERLACE_BYTE]));

  // Frame width and height are 1 to 2^31 - 1, as in PNG.
  if (!in_png_size_range(e.width)) e.fail(Fault::SizeOutOfRange, FRAME_WIDTH);
  if (!in_png_size_range(e.height)) e.fail(Fault::SizeOutOfRange, FRAME_HEIGHT);
  if (!ends_with_end_chunk(in)) {
    e.fail(Fault::NoEndMarker, in.size() - 8);  // where the MEND chunk's type would stand
  } else if (e.fault == Fault::None) {
    e.pass();
  }
  ctx.report_verdict();
  return true;
}
