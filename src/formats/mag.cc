// MAG and MAKI: the "MAKI" signature, the variant with the machine code,
// the user name and comment up to the byte 0x1A, then the 32-byte picture
// header with the screen mode and the picture's edges (little-endian).
//
// The report line has no verdict: it ends with the size. A file that ends
// before its picture header is damaged: its line ends with "BAD\n" right
// after the comment.
#include "formats/mag.h"

#include <cstring>
#include <string>

namespace {

constexpr size_t LEAD_SIZE = 12;    // signature, version, type, machine code
constexpr size_t HEADER_SIZE = 32;  // the picture header after the 0x1A byte
constexpr unsigned char COMMENT_END = 0x1A;
constexpr size_t EDGES_OFFSET = 4;  // of the picture header

struct ScreenMode {
  unsigned mode;
  MessageId label;
};
constexpr ScreenMode SCREEN_MODES[] = {
    {0x00, MessageId::MagAnalog400Colours16}, {0x01, MessageId::MagAnalog200Colours16},
    {0x02, MessageId::MagAnalog400Colours8},  {0x03, MessageId::MagAnalog200Colours8},
    {0x06, MessageId::MagDigital400Colours8}, {0x07, MessageId::MagDigital200Colours8},
    {0x85, MessageId::MagFixed200Colours256},
};

MessageId screen_mode_label(unsigned mode) {
  for (const ScreenMode& m : SCREEN_MODES)
    if (m.mode == mode) return m.label;
  return MessageId::MagUnknownScreenMode;
}

struct FlagLabel {
  unsigned bit;
  MessageId label;
};

// One label for each set bit of the screen mode, in this order.
constexpr FlagLabel FLAG_LABELS[] = {
    {0x02, MessageId::MagAspectFlag},
    {0x04, MessageId::MagEightColoursFlag},
    {0x08, MessageId::MagFixedPaletteFlag},
    {0x80, MessageId::Mag256ColoursFlag},
};

// Writes a view's bytes to the report as they are.
void report_view(const ProbeContext& ctx, Input view) {
  unsigned char buf[4096];
  while (size_t n = view.read(buf, sizeof buf)) ctx.report_bytes(buf, n);
}

void report_variant(const ProbeContext& ctx, const unsigned char* lead) {
  // The machine code: bytes 8 to 11, up to a zero byte.
  std::string code;
  for (size_t i = 8; i < LEAD_SIZE && lead[i] != 0; ++i) code += static_cast<char>(lead[i]);
  const char* label = nullptr;
  if (lead[5] == '2') {
    label = "MAG(";
  } else if (lead[5] == '1') {
    label = lead[6] == 'A' ? "MAKI Type A (" : lead[6] == 'B' ? "MAKI Type B (" : "MAKI(";
  }
  if (label == nullptr) return;
  ctx.report_label(label, code, "):");
}

}  // namespace

bool probe_mag(ProbeContext& ctx) {
  Input& in = ctx.in;
  unsigned char lead[LEAD_SIZE];
  if (!in.read_exact(lead, LEAD_SIZE) || std::memcmp(lead, "MAKI", 4) != 0) return false;

  PictureFacts& e = ctx.facts;
  ctx.report_name();
  report_variant(ctx, lead);
  e.format = Format::Mag;

  // User name and comment: everything up to the 0x1A byte, or to the end
  // of a file that has none.
  size_t comment_start = in.tell();
  bool comment_ended = in.find(COMMENT_END);
  if (ctx.reporting()) {
    ctx.report("Comment: [");
    report_view(ctx, in.slice(comment_start, in.tell() - comment_start));
    ctx.report("]\t");
  }

  unsigned char header[HEADER_SIZE];
  uint64_t header_at = in.tell() + 1;
  if (!comment_ended || !in.skip(1) || !in.read_exact(header, HEADER_SIZE)) {
    // No picture header: nothing to measure.
    e.width = 0;
    e.height = 0;
    if (comment_ended) {
      e.fail(Fault::Truncated, header_at);
    } else {
      e.fail(Fault::NoEndMarker, in.size());  // the comment never ends
    }
    ctx.report("BAD\n");
    return true;
  }

  unsigned mode = header[3];
  ctx.report(screen_mode_label(mode));
  for (const FlagLabel& flag : FLAG_LABELS) {
    if (mode & flag.bit) ctx.report(flag.label);
  }

  const unsigned char* edges = header + EDGES_OFFSET;
  int32_t x0 = static_cast<int32_t>(le16(edges));
  int32_t y0 = static_cast<int32_t>(le16(edges + 2));
  int32_t x1 = static_cast<int32_t>(le16(edges + 4));
  int32_t y1 = static_cast<int32_t>(le16(edges + 6));
  bool edges_ok = e.set_computed_size(int64_t{x1} - x0 + 1, int64_t{y1} - y0 + 1);
  ctx.report("%ux%upixels\n", e.width, e.height);

  // Edges that end before they begin describe no picture.
  if (edges_ok) {
    e.pass();
  } else {
    e.fail(Fault::BadDimensions, header_at + EDGES_OFFSET);
  }
  return true;
}
