// GIF87a and GIF89a: the logical screen and its colour table, then a walk
// over the blocks (images and extensions) to the trailer ";". The report
// shows text and comment extensions where they stand and ends with a
// summary of transparency, interlacing, animation and looping.
//
// Extension data is never copied: the reader notes where an extension's
// sub-blocks lie in the file and looks at them there, so chains of any
// length cost no memory and cannot overrun anything.
#include "formats/gif.h"

#include <cstring>
#include <string>

namespace {

constexpr int TRAILER = ';';
constexpr int IMAGE = ',';
constexpr int EXTENSION = '!';

constexpr int LABEL_PLAIN_TEXT = 0x01;
constexpr int LABEL_GRAPHIC_CONTROL = 0xF9;
constexpr int LABEL_COMMENT = 0xFE;
constexpr int LABEL_APPLICATION = 0xFF;

// base raised to a non-negative count (count 0 gives 1).
int int_power(int base, int count) {
  int result = 1;
  for (int i = 0; i < count; ++i) result *= base;
  return result;
}

// Entries of a colour table whose size field is n (bits 0 to 2).
int table_entries(unsigned packed) { return int_power(2, static_cast<int>(packed & 7) + 1); }

// Walks a chain of data sub-blocks (size byte, data, ..., zero size byte)
// from the current position. False when the file ends inside the chain.
// Every round consumes at least one byte, so the walk always ends.
bool skip_sub_blocks(Input& in) {
  for (;;) {
    int size = in.getc();
    if (size < 0) return false;
    if (size == 0) return true;
    if (!in.skip(static_cast<uint64_t>(size))) return false;
  }
}

// The summary of one file's blocks.
struct GifWalk {
  long long images = 0;
  long long interlaced = 0;
  long long transparent = 0;
  long long delay_sum = 0;  // hundredths of a second
  long long loops_met = 0;  // looping extensions
  int transparent_index = 0;
  std::string loop_version;
  int loop_count = 0;
};

// Writes the bytes that follow the first size byte of an extension's
// stored sub-blocks, up to the first zero byte (or what the file holds).
void report_stored_text(const ProbeContext& ctx, Input stored) {
  if (stored.size() < 1) return;
  Input text = stored.slice(1, stored.size() - 1);
  Input scan = text.rewound();
  size_t end = scan.find(0) ? scan.tell() : text.size();
  unsigned char buf[4096];
  Input part = text.slice(0, end);
  while (size_t n = part.read(buf, sizeof buf)) ctx.report_bytes(buf, n);
}

// Acts on an extension whose sub-blocks, as stored in the file with their
// size bytes, are `stored`. Returns the fault of an unknown label or a
// malformed graphic-control extension.
Fault handle_extension(const ProbeContext& ctx, int label, Input stored, GifWalk& walk) {
  // The first two sub-blocks are all that is ever looked at; bytes that
  // the file does not hold read as 0.
  unsigned char head[16] = {0};
  Input copy = stored.rewound();
  copy.read(head, sizeof head);
  size_t first_size = stored.size() > 0 ? head[0] : 0;

  switch (label) {
    case LABEL_GRAPHIC_CONTROL:
      if (first_size != 4) return Fault::SizeOutOfRange;
      walk.delay_sum += le16(head + 2);
      if (head[1] & 1) {
        walk.transparent_index = head[4];
        ++walk.transparent;
      }
      return Fault::None;
    case LABEL_PLAIN_TEXT:
      ctx.report("Text[");
      report_stored_text(ctx, stored);
      ctx.report("]\t");
      return Fault::None;
    case LABEL_COMMENT:
      ctx.report("Comment[");
      report_stored_text(ctx, stored);
      ctx.report("]\t");
      return Fault::None;
    case LABEL_APPLICATION:
      if (first_size == 11 && std::memcmp(head + 1, "NETSCAPE", 8) == 0) {
        ++walk.loops_met;
        // The version ends early where the file does.
        size_t have = stored.size() > 9 ? stored.size() - 9 : 0;
        walk.loop_version.assign(reinterpret_cast<const char*>(head + 9), have < 3 ? have : 3);
        if (stored.size() > 12 && head[12] == 3 && (head[13] & 1)) {
          walk.loop_count = static_cast<int>(le16(head + 14));
        }
      }
      return Fault::None;
    default: return label < 0 ? Fault::Truncated : Fault::UnknownBlock;
  }
}

}  // namespace

bool probe_gif(ProbeContext& ctx) {
  Input& in = ctx.in;
  unsigned char header[13];
  if (!in.read_exact(header, sizeof header)) return false;
  const char* label = nullptr;
  if (std::memcmp(header, "GIF87a", 6) == 0) {
    label = "GIF(GIF87a):";
  } else if (std::memcmp(header, "GIF89a", 6) == 0) {
    label = "GIF(GIF89a):";
  } else {
    return false;
  }

  PictureFacts& e = ctx.facts;
  ctx.report_name();
  ctx.report_label(label);
  e.format = Format::Gif;
  e.pass();
  e.width = le16(header + 6);
  e.height = le16(header + 8);

  unsigned packed = header[10];
  bool global_table = (packed & 0x80) != 0;
  ctx.report("%ux%upixels\t", e.width, e.height);
  if (global_table)
    ctx.report((packed & 0x08) ? "Global Color Map(Priority)\t" : "Global Color Map\t");
  if ((packed & 7) != 0) {
    ctx.report("%d/%dbit colors\t", table_entries(packed), static_cast<int>((packed >> 4) & 7) + 1);
  }
  if (header[12] != 0) ctx.report("Pixel Aspect Ratio: %f\t", (header[12] + 15) / 64.0);

  // Entries the file does not supply stay black.
  unsigned char colours[256 * 3] = {0};
  if (global_table) in.read(colours, 3 * static_cast<size_t>(table_entries(packed)));

  GifWalk walk;
  // Where the block under way starts. A block that the file ends inside is
  // the fault, rather than the trailer that then never comes.
  uint64_t block_at = in.tell();
  int c = in.getc();
  while (c >= 0 && c != TRAILER) {
    if (c == IMAGE) {
      ++walk.images;
      unsigned char descriptor[9] = {0};
      bool whole = in.read_exact(descriptor, sizeof descriptor);
      unsigned image_packed = descriptor[8];
      if (image_packed & 0x40) ++walk.interlaced;
      if (image_packed & 0x80) {
        ctx.report((image_packed & 0x20) ? "Local Color Map(Priority)\t" : "Local Color Map\t");
        whole = in.skip(3 * static_cast<uint64_t>(table_entries(image_packed))) && whole;
      }
      whole = in.getc() >= 0 && whole;  // LZW minimum code size
      if (!skip_sub_blocks(in) || !whole) e.fail(Fault::Truncated, block_at);
    } else if (c == EXTENSION) {
      int extension_label = in.getc();
      size_t start = in.tell();
      bool whole = skip_sub_blocks(in);
      Input stored = in.slice(start, in.tell() - start);
      Fault fault = handle_extension(ctx, extension_label, stored, walk);
      if (fault != Fault::None) e.fail(fault, block_at);
      if (!whole) e.fail(Fault::Truncated, block_at);
    } else {
      // Not a block introducer; read on from the next byte.
      e.fail(Fault::UnknownBlock, block_at);
    }
    block_at = in.tell();
    c = in.getc();
  }
  if (c != TRAILER) e.fail(Fault::NoEndMarker, block_at);

  if (walk.transparent > 0) {
    const unsigned char* rgb = colours + 3 * walk.transparent_index;
    ctx.report("Transparency-GIF Color Index[%d](0x%02x,0x%02x,0x%02x)\t", walk.transparent_index,
               rgb[0], rgb[1], rgb[2]);
  }
  if (walk.interlaced > 0) ctx.report("Interlaced\t");
  if (walk.images >= 2) {
    ctx.report("Animation-GIF %lldframes Delay Time: %lld(Ave)\t", walk.images,
               walk.delay_sum / walk.images);
  }
  if (walk.loops_met > 0) {
    if (walk.loop_count != 0) {
      ctx.report("Netscape Extension[");
      ctx.report_bytes(std::string_view(walk.loop_version.c_str()));
      ctx.report("] %diterations\t", walk.loop_count);
    } else {
      ctx.report("Netscape Extension[");
      ctx.report_bytes(std::string_view(walk.loop_version.c_str()));
      ctx.report("] Endless\t");
    }
  }
  ctx.report_verdict();
  return true;
}
