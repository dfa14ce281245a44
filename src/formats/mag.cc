// MAG and MAKI: the "MAKI" signature, the variant with the machine code,
// the user name and comment up to the byte 0x1A, then the 32-byte picture
// header with the screen mode and the picture's edges (little-endian).
//
// The report line has no verdict: it ends with the size. A file that ends
// before its picture header is damaged: its line ends with "BAD\n" right
// after the comment.
#include <cstring>
#include <string>

#include "formats/probe.h"

namespace {

constexpr size_t LEAD_SIZE = 12;    // signature, version, type, machine code
constexpr size_t HEADER_SIZE = 32;  // the picture header after the 0x1A byte
constexpr unsigned char COMMENT_END = 0x1A;

const char* screen_mode_label(unsigned mode) {
  switch (mode) {
    // "400 ラインアナログ 16 色 "
    case 0x00: return "400 \x83\x89\x83\x43\x83\x93\x83\x41\x83\x69\x83\x8d\x83\x4f 16 \x90\x46 ";
    // "200 ラインアナログ 16 色 "
    case 0x01: return "200 \x83\x89\x83\x43\x83\x93\x83\x41\x83\x69\x83\x8d\x83\x4f 16 \x90\x46 ";
    // "400 ラインアナログ 8 色 "
    case 0x02: return "400 \x83\x89\x83\x43\x83\x93\x83\x41\x83\x69\x83\x8d\x83\x4f 8 \x90\x46 ";
    // "200 ラインアナログ 8 色 "
    case 0x03: return "200 \x83\x89\x83\x43\x83\x93\x83\x41\x83\x69\x83\x8d\x83\x4f 8 \x90\x46 ";
    // "400 ラインデジタル 8 色 "
    case 0x06: return "400 \x83\x89\x83\x43\x83\x93\x83\x66\x83\x57\x83\x5e\x83\x8b 8 \x90\x46 ";
    // "200 ラインデジタル 8 色 "
    case 0x07: return "200 \x83\x89\x83\x43\x83\x93\x83\x66\x83\x57\x83\x5e\x83\x8b 8 \x90\x46 ";
    // "200 ライン固定 256 色 "
    case 0x85: return "200 \x83\x89\x83\x43\x83\x93\x8c\xc5\x92\xe8 256 \x90\x46 ";
    // "不明なスクリーンモード "
    default:
      return "\x95\x73\x96\xbe\x82\xc8\x83\x58\x83\x4e\x83\x8a\x81\x5b\x83\x93\x83\x82\x81\x5b"
             "\x83\x68 ";
  }
}

struct FlagLabel {
  unsigned bit;
  const char* label;
};

// One label for each set bit of the screen mode, in this order.
constexpr FlagLabel FLAG_LABELS[] = {
    // "アズペクト比フラグ\t"
    {0x02, "\x83\x41\x83\x59\x83\x79\x83\x4e\x83\x67\x94\xe4\x83\x74\x83\x89\x83\x4f\t"},
    // "８色フラグ\t"
    {0x04, "\x82\x57\x90\x46\x83\x74\x83\x89\x83\x4f\t"},
    // "固定パレットフラグ\t"
    {0x08, "\x8c\xc5\x92\xe8\x83\x70\x83\x8c\x83\x62\x83\x67\x83\x74\x83\x89\x83\x4f\t"},
    // "256色フラグ\t"
    {0x80, "256\x90\x46\x83\x74\x83\x89\x83\x4f\t"},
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
  if (lead[5] == '2') {
    ctx.report("MAG(%s):\t", code.c_str());
  } else if (lead[5] == '1') {
    if (lead[6] == 'A') {
      ctx.report("MAKI Type A (%s):\t", code.c_str());
    } else if (lead[6] == 'B') {
      ctx.report("MAKI Type B (%s):\t", code.c_str());
    } else {
      ctx.report("MAKI(%s):\t", code.c_str());
    }
  }
}

}  // namespace

bool probe_mag(ProbeContext& ctx) {
  Input& in = ctx.in;
  unsigned char lead[LEAD_SIZE];
  if (!in.read_exact(lead, LEAD_SIZE) || std::memcmp(lead, "MAKI", 4) != 0) return false;

  FileEntry& e = ctx.entry;
  ctx.report("%s:\t", e.name.c_str());
  report_variant(ctx, lead);
  e.format = format_code::MAG;

  // User name and comment: everything up to the 0x1A byte, or to the end
  // of a file that has none.
  size_t comment_start = in.tell();
  bool comment_ended = in.find(COMMENT_END);
  if (ctx.info()) {
    ctx.report("Comment: [");
    report_view(ctx, in.slice(comment_start, in.tell() - comment_start));
    ctx.report("]\t");
  }

  unsigned char header[HEADER_SIZE];
  if (!comment_ended || !in.skip(1) || !in.read_exact(header, HEADER_SIZE)) {
    // No picture header: nothing to measure.
    e.width = 0;
    e.height = 0;
    e.status = 0;
    ctx.report("BAD\n");
    return true;
  }

  unsigned mode = header[3];
  ctx.report("%s", screen_mode_label(mode));
  for (const FlagLabel& flag : FLAG_LABELS) {
    if (mode & flag.bit) ctx.report("%s", flag.label);
  }

  int32_t x0 = static_cast<int32_t>(le16(header + 4));
  int32_t y0 = static_cast<int32_t>(le16(header + 6));
  int32_t x1 = static_cast<int32_t>(le16(header + 8));
  int32_t y1 = static_cast<int32_t>(le16(header + 10));
  e.width = x1 - x0 + 1;
  e.height = y1 - y0 + 1;
  ctx.report("%dx%dpixels\n", static_cast<int>(e.width), static_cast<int>(e.height));

  // Edges that end before they begin describe no picture.
  e.status = x1 >= x0 && y1 >= y0 ? 1 : 0;
  return true;
}
