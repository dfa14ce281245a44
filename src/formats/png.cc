// PNG: signature, the first chunk's header fields, then a walk over the
// chunks to the end of the file. The verdict is OK when the first chunk is
// IHDR and the last complete chunk header is IEND.
#include "formats/png.h"

#include <cstring>

#include "formats/exif.h"

namespace {

const unsigned char PNG_SIGNATURE[8] = {0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A};

// Lengths of 2^31 and more are invalid in PNG.
constexpr uint32_t MAX_CHUNK_LENGTH = 0x7FFFFFFFu;

// Chunk types compare without regard to the case of their letters.
bool type_is(const unsigned char* type, const char* name) {
  for (int i = 0; i < 4; ++i) {
    unsigned char a = type[i], b = static_cast<unsigned char>(name[i]);
    if (a >= 'A' && a <= 'Z') a = static_cast<unsigned char>(a + 32);
    if (b >= 'A' && b <= 'Z') b = static_cast<unsigned char>(b + 32);
    if (a != b) return false;
  }
  return true;
}

const char* colour_label(unsigned colour_type) {
  switch (colour_type) {
    case 0: return "Grayscale\t";
    case 2: return "True Color\t";
    case 3: return "Index Colormap\t";
    case 4: return "Grayscale+Alpha\t";
    case 6: return "True Color+Alpha\t";
    default: return "unknown\t";
  }
}

const char* interlace_label(unsigned method) {
  switch (method) {
    case 0: return "Non-Interlaced\t";
    case 1: return "Interlaced\t";
    default: return "unknown\t";
  }
}

// Writes a view's bytes to the report as they are.
void report_view(const ProbeContext& ctx, Input view) {
  unsigned char buf[4096];
  while (size_t n = view.read(buf, sizeof buf)) ctx.report_bytes(buf, n);
}

// tEXt: "keyword: [text]\t". The keyword ends at the first zero byte; data
// without one has no text.
void report_text(const ProbeContext& ctx, Input data) {
  Input keyword = data.rewound();
  size_t end = data.size();
  if (keyword.find(0)) end = keyword.tell();
  report_view(ctx, data.slice(0, end));
  ctx.report(": [");
  if (end < data.size()) report_view(ctx, data.slice(end + 1, data.size() - end - 1));
  ctx.report("]\t");
}

// Prints one of the chunks that the report shows; false when the chunk does
// not suit the picture's colour type. `data` holds the bytes of the chunk's
// data that the file supplies, `length` the data length its header states.
bool report_chunk(const ProbeContext& ctx, const unsigned char* type, Input data, uint32_t length,
                  unsigned colour_type) {
  if (type_is(type, "tEXt")) {
    report_text(ctx, data);
    return true;
  }
  unsigned char d[8] = {0};  // bytes the chunk does not supply read as 0
  data.read(d, sizeof d);
  if (type_is(type, "tIME")) {
    ctx.report("Time: %04d/%02d/%02d %02d:%02d:%02d\t", d[0] * 256 + d[1], d[2], d[3], d[4], d[5],
               d[6]);
  } else if (type_is(type, "sBIT")) {
    switch (colour_type) {
      case 0: ctx.report("Original Grayscale Depth: 0x%02x\t", d[0]); break;
      case 2:
      case 3:
        ctx.report("Original True Color Depth: 0x%02x,0x%02x,0x%02x\t", d[0], d[1], d[2]);
        break;
      case 4: ctx.report("Original Grayscale+Alpha Depth: 0x%02x,0x%02x\t", d[0], d[1]); break;
      case 6:
        ctx.report("Original True Color+Alpha Depth: 0x%02x,0x%02x,0x%02x,0x%02x\t", d[0], d[1],
                   d[2], d[3]);
        break;
      default: return false;
    }
  } else if (type_is(type, "tRNS")) {
    switch (colour_type) {
      case 0: ctx.report("Transparent Grayscale: 0x%02x\t", d[0]); break;
      case 2: ctx.report("Transparent True Color: 0x%02x,0x%02x,0x%02x\t", d[0], d[2], d[4]); break;
      // The stated length, also when the file ends inside the chunk.
      case 3: ctx.report("Transparent Palette(s) [0-%d]\t", static_cast<int>(length)); break;
      default: return false;
    }
  } else if (type_is(type, "gAMA")) {
    // The line break after the gamma value is deliberate: reports have
    // always carried the rest of the line on the next one.
    ctx.report("Gamma: %f\n", static_cast<int32_t>(be32(d)) * 0.00001);
  }
  return true;
}

bool is_reported_chunk(const unsigned char* type) {
  return type_is(type, "tEXt") || type_is(type, "tIME") || type_is(type, "sBIT") ||
         type_is(type, "tRNS") || type_is(type, "gAMA");
}

// eXIf: an Exif block's TIFF structure, whose date the facts keep (the
// line does not show it). Some writers put the APP1 identifier before it.
void take_exif_chunk_date(ProbeContext& ctx, Input data) {
  unsigned char identifier[6];
  Input head = data;
  if (head.read_exact(identifier, sizeof identifier) && std::memcmp(identifier, "Exif", 5) == 0) {
    data = data.slice(sizeof identifier, data.size());
  }
  take_exif_block_date(ctx, data);
}

}  // namespace

bool probe_png(ProbeContext& ctx) {
  Input& in = ctx.in;
  unsigned char signature[8];
  if (!in.read_exact(signature, 8) || std::memcmp(signature, PNG_SIGNATURE, 8) != 0) return false;

  PictureFacts& e = ctx.facts;
  ctx.report_name();
  ctx.report_label("PNG:");
  e.format = Format::Png;

  // The first chunk: its header, then the header fields from its data.
  unsigned char header[8] = {0};
  uint64_t chunk_at = in.tell();
  bool have_header = in.read_exact(header, 8);
  if (!have_header) {
    e.fail(Fault::Truncated, chunk_at);
  } else if (!type_is(header + 4, "IHDR")) {
    e.fail(Fault::BadOrder, chunk_at);
  } else {
    e.pass();
  }
  unsigned char last_type[4] = {0};
  if (have_header) std::memcpy(last_type, header + 4, 4);

  uint32_t length = have_header ? be32(header) : 0;
  unsigned char ihdr[13] = {0};
  in.read(ihdr, length < sizeof ihdr ? length : sizeof ihdr);
  bool walk = have_header && length <= MAX_CHUNK_LENGTH;
  if (length > sizeof ihdr) walk = walk && in.skip(length - sizeof ihdr);
  walk = walk && in.skip(4);  // check value, never examined
  if (have_header && !walk) {
    // Without the whole first chunk the walk never reaches an IEND.
    Fault fault = length > MAX_CHUNK_LENGTH            ? Fault::SizeOutOfRange
                  : chunk_at + 8 + length <= in.size() ? Fault::Truncated
                                                       : Fault::LengthPastEnd;
    e.fail(fault, chunk_at);
  }

  e.width = be32(ihdr);
  e.height = be32(ihdr + 4);
  // Width and height are 1 to 2^31 - 1; the fault stands at the field.
  if (have_header && !in_png_size_range(e.width)) e.fail(Fault::SizeOutOfRange, chunk_at + 8);
  if (have_header && !in_png_size_range(e.height)) e.fail(Fault::SizeOutOfRange, chunk_at + 12);
  unsigned colour_type = ihdr[9];
  ctx.report("%ux%upixels ", e.width, e.height);
  ctx.report("%dbits colors\t", ihdr[8]);
  ctx.report("%s", colour_label(colour_type));
  ctx.report("%s", interlace_label(ihdr[12]));

  // Why the walk ended, should the last chunk it met not be IEND: the first
  // of chunks after an IEND, a chunk cut short, or a file that just stops.
  Fault end_fault = Fault::NoEndMarker;
  uint64_t end_at = in.size();
  auto note_end = [&](Fault fault, uint64_t at) {
    if (end_fault != Fault::NoEndMarker) return;
    end_fault = fault;
    end_at = at;
  };
  while (walk) {
    chunk_at = in.tell();
    if (!in.read_exact(header, 8)) {
      if (chunk_at < in.size()) note_end(Fault::Truncated, chunk_at);
      break;
    }
    if (type_is(last_type, "IEND")) note_end(Fault::TrailingData, chunk_at);
    std::memcpy(last_type, header + 4, 4);
    length = be32(header);
    if (length > MAX_CHUNK_LENGTH) {
      e.fail(Fault::SizeOutOfRange, chunk_at);
      break;
    }
    Input data = in.slice(in.tell(), length);
    if (type_is(header + 4, "eXIf") && !e.has_date) take_exif_chunk_date(ctx, data);
    if (ctx.examine_chunks && is_reported_chunk(header + 4)) {
      if (!report_chunk(ctx, header + 4, data, length, colour_type)) {
        e.fail(Fault::BadValue, chunk_at);
      }
    }
    bool data_whole = in.skip(length);
    walk = data_whole && in.skip(4);
    if (!walk) note_end(data_whole ? Fault::Truncated : Fault::LengthPastEnd, chunk_at);
  }
  if (!type_is(last_type, "IEND")) e.fail(end_fault, end_at);

  ctx.report_verdict();
  return true;
}
