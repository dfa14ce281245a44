// JPEG with a JFIF or JFXX header: the APP0 segment's fields, then a walk
// over the marker segments to the end-of-image marker. The verdict is OK
// when the walk reaches EOI.
#include "formats/jpeg.h"

#include <cstring>
#include <string>

#include "formats/exif.h"

namespace {

// The coding process of each start-of-frame marker.
struct SofLabel {
  uint32_t code;
  MessageId text;
};
constexpr SofLabel SOF_LABELS[] = {
    {0xC0, MessageId::JpegSof0},  {0xC1, MessageId::JpegSof1},  {0xC2, MessageId::JpegSof2},
    {0xC3, MessageId::JpegSof3},  {0xC5, MessageId::JpegSof5},  {0xC6, MessageId::JpegSof6},
    {0xC7, MessageId::JpegSof7},  {0xC9, MessageId::JpegSof9},  {0xCA, MessageId::JpegSof10},
    {0xCB, MessageId::JpegSof11}, {0xCD, MessageId::JpegSof13}, {0xCE, MessageId::JpegSof14},
    {0xCF, MessageId::JpegSof15},
};

// The label of a start-of-frame marker; null for any other marker.
const SofLabel* sof_label(uint32_t code) {
  for (const SofLabel& label : SOF_LABELS)
    if (label.code == code) return &label;
  return nullptr;
}

void report_frame(ProbeContext& ctx, uint32_t code, Input payload) {
  unsigned char d[6] = {0};  // bytes a short segment does not supply read as 0
  payload.read(d, sizeof d);
  int precision = d[0];
  uint32_t height = be16(d + 1);
  uint32_t width = be16(d + 3);
  int components = d[5];
  ctx.facts.width = width;
  ctx.facts.height = height;
  ctx.report(sof_label(code)->text);
  ctx.report("%ux%upixels %dbits\t", width, height, precision * components);
}

void report_comment(ProbeContext& ctx, Input payload, bool escape) {
  if (!ctx.reporting()) return;
  ctx.report("Comment: [");
  std::string text;
  text.reserve(payload.size());
  for (int c = payload.getc(); c >= 0; c = payload.getc()) {
    if (escape && c == '\t') {
      text += "\\t";
    } else if (escape && c == '\n') {
      text += "\\a";
    } else if (escape && c == '\r') {
      text += "\\r";
    } else {
      text += static_cast<char>(c);
    }
  }
  ctx.report_bytes(text.data(), text.size());
  ctx.report("]\t");
}

enum class ScanEnd { Marker, Eoi, EndOfFile };

// Entropy-coded data after SOS: runs past the stuffed zeros to the next
// other 0xFF (Input::find_marker) and looks at the byte after it. Restart
// markers belong to the scan; any other marker ends it (for a segment
// marker, its length is read too).
ScanEnd scan_entropy_data(Input& in, MarkerWalkResult& result, uint32_t* marker, uint32_t* length,
                          uint64_t* marker_at) {
  while (in.find_marker()) {
    *marker_at = in.tell();
    in.skip(1);
    int d = in.getc();
    while (d == 0xFF) d = in.getc();  // fill bytes before a marker
    if (d < 0) return ScanEnd::EndOfFile;
    if (d == 0x00) continue;
    if (d >= 0xD0 && d <= 0xD7) {
      ++result.restarts;
      continue;
    }
    *marker = 0xFF00u | static_cast<uint32_t>(d);
    if (*marker == JPEG_EOI) return ScanEnd::Eoi;
    if (!in.read_be16(length)) {
      result.last_marker = *marker;
      result.fault = Fault::Truncated;
      result.fault_offset = *marker_at;
      return ScanEnd::EndOfFile;
    }
    return ScanEnd::Marker;
  }
  return ScanEnd::EndOfFile;
}

// Walks the marker segments from the position of ctx.in. `last_marker`
// starts as the marker of the segment before the walk.
MarkerWalkResult walk_markers(ProbeContext& ctx, const MarkerWalkSettings& settings,
                              uint32_t last_marker) {
  Input& in = ctx.in;
  MarkerWalkResult result;
  result.last_marker = last_marker;
  uint32_t marker = 0, length = 0;
  uint64_t marker_at = in.tell();
  bool from_scan = false;  // a marker and its length found inside scan data
  // A segment whose length ran past the end of the file: the walk then ends
  // at the end of the file, short of EOI.
  bool past_end = false;
  auto stop = [&](Fault fault, uint64_t at) {
    result.fault = fault;
    result.fault_offset = at;
  };

  // Each pass reads at least four bytes or ends the walk.
  for (;;) {
    if (!from_scan) {
      marker_at = in.tell();
      int first = in.getc();
      if (first < 0) {
        if (!past_end) stop(Fault::NoEndMarker, marker_at);
        break;
      }
      int code = in.getc();
      while (first == 0xFF && code == 0xFF) code = in.getc();  // fill bytes
      if (code < 0) {
        result.last_marker = static_cast<uint32_t>(first) << 8;  // the byte that was read
        stop(Fault::Truncated, marker_at);
        break;
      }
      marker = (static_cast<uint32_t>(first) << 8) | static_cast<uint32_t>(code);
      if (!in.read_be16(&length)) {
        result.last_marker = marker;
        if (marker != JPEG_EOI) stop(Fault::Truncated, marker_at);
        break;
      }
    }
    from_scan = false;
    result.last_marker = marker;
    if (length < 2) {
      if (marker != JPEG_EOI) stop(Fault::SizeOutOfRange, marker_at);
      break;
    }
    Input payload = in.slice(in.tell(), length - 2);
    if (!in.skip(length - 2) && marker != JPEG_EOI) {
      past_end = true;
      stop(Fault::LengthPastEnd, marker_at);
    }
    if ((marker >> 8) != 0xFF) {  // not a marker: the walk is lost
      stop(Fault::BadMarker, marker_at);
      break;
    }

    uint32_t code = marker & 0xFF;
    if (settings.count_app_segments && code >= 0xE1 && code <= 0xEF) ++result.app_segments;
    if (sof_label(code) != nullptr) {
      report_frame(ctx, code, payload);
    } else if (marker == JPEG_COM) {
      report_comment(ctx, payload, settings.escape_comments);
    } else if (marker == JPEG_EOI) {
      break;
    } else if (marker == JPEG_SOS) {
      ScanEnd end = scan_entropy_data(in, result, &marker, &length, &marker_at);
      if (end == ScanEnd::Eoi) result.last_marker = JPEG_EOI;
      if (end == ScanEnd::EndOfFile && result.fault == Fault::None) {
        stop(Fault::NoEndMarker, in.size());
      }
      if (end != ScanEnd::Marker) break;
      from_scan = true;
    }
  }
  if (result.last_marker == JPEG_EOI) result.fault = Fault::None;
  return result;
}

}  // namespace

MarkerWalkResult walk_after_first_segment(ProbeContext& ctx, const MarkerWalkSettings& settings,
                                          uint32_t first_marker, uint32_t length) {
  // The segment's length counts itself; a length past the end of the file
  // leaves nothing to walk.
  constexpr uint64_t FIRST_SEGMENT_AT = 2;
  if (!ctx.in.seek(FIRST_SEGMENT_AT + 2 + uint64_t{length})) {
    ctx.facts.fail(Fault::LengthPastEnd, FIRST_SEGMENT_AT);
  }
  MarkerWalkResult walk = walk_markers(ctx, settings, first_marker);
  if (walk.last_marker == JPEG_EOI) {
    ctx.facts.pass();
  } else {
    ctx.facts.fail(walk.fault, walk.fault_offset);
  }
  return walk;
}

MarkerWalkResult walk_after_soi(ProbeContext& ctx, const MarkerWalkSettings& settings) {
  ctx.in.seek(2);
  MarkerWalkResult walk = walk_markers(ctx, settings, JPEG_SOI);
  if (walk.last_marker == JPEG_EOI) {
    ctx.facts.pass();
  } else {
    ctx.facts.fail(walk.fault, walk.fault_offset);
  }
  return walk;
}

bool find_exif_segment(Input whole, Input* payload, uint64_t* payload_at) {
  Input in = whole.rewound();
  in.seek(2);
  // Each pass reads at least four bytes or ends the search.
  for (;;) {
    int first = in.getc();
    int code = in.getc();
    while (first == 0xFF && code == 0xFF) code = in.getc();  // fill bytes
    uint32_t length = 0;
    if (first != 0xFF || code < 0 || !in.read_be16(&length) || length < 2) return false;
    uint32_t marker = 0xFF00u | static_cast<uint32_t>(code);
    if (marker == JPEG_SOS || marker == JPEG_EOI) return false;
    Input data = in.slice(in.tell(), length - 2);
    if (marker == JPEG_APP1) {
      unsigned char identifier[5];
      Input head = data;
      if (head.read_exact(identifier, sizeof identifier) &&
          std::memcmp(identifier, "Exif", 5) == 0) {
        *payload = data;
        *payload_at = in.tell();
        return true;
      }
    }
    if (!in.skip(length - 2)) return false;
  }
}

bool probe_jpeg(ProbeContext& ctx) {
  Input& in = ctx.in;
  uint32_t soi = 0;
  if (!in.read_be16(&soi) || soi != JPEG_SOI) return false;
  unsigned char head[9];
  if (!in.read_exact(head, sizeof head) || be16(head) != JPEG_APP0) return false;
  uint32_t length = be16(head + 2);
  bool jfif = std::memcmp(head + 4, "JFIF", 5) == 0;
  bool jfxx = std::memcmp(head + 4, "JFXX", 5) == 0;
  if (!jfif && !jfxx) return false;

  // The APP0 fields, as far as the segment holds them whole.
  PictureFacts& e = ctx.facts;
  Input fields = in.slice(in.tell(), length > 7 ? length - 7 : 0);
  if (jfif) {
    e.format = Format::Jfif;
    ctx.report_name();
    ctx.report_label("JPEG(JFIF):");
    unsigned char f[9];  // version, units, X and Y density, thumbnail size
    if (fields.read_exact(f, sizeof f)) {
      ctx.report("Density X:%d, Y:%d ", static_cast<int>(be16(f + 3)),
                 static_cast<int>(be16(f + 5)));
      switch (f[2]) {
        case 0: ctx.report("\t"); break;
        case 1: ctx.report("[dots/inch]\t"); break;
        case 2: ctx.report("[dots/cm]\t"); break;
        default: break;
      }
      if (f[7] != 0 && f[8] != 0) ctx.report("Thumb Nail %dx%d ", f[7], f[8]);
    }
  } else {
    e.format = Format::Jfxx;
    ctx.report_bytes(ctx.name);
    ctx.report(":\n");
    ctx.report_label("JPEG(JFXX):");
    int code = fields.getc();
    unsigned char size[2];
    if (code == 0x10) {
      ctx.report("Thumb Nail (JPEG) ");
    } else if ((code == 0x11 || code == 0x13) && fields.read_exact(size, sizeof size)) {
      ctx.report(
          code == 0x11 ? "Thumb Nail (1byte/pixel) %dx%d " : "Thumb Nail (3byte/pixel) %dx%d ",
          size[0], size[1]);
    }
  }

  // The date of an Exif block that follows the header; the line does not
  // show it.
  Input exif;
  uint64_t exif_at = 0;
  if (find_exif_segment(in.rewound(), &exif, &exif_at)) take_exif_segment_date(ctx, exif);

  MarkerWalkResult walk =
      walk_after_first_segment(ctx, MarkerWalkSettings{true, true}, JPEG_APP0, length);
  if (walk.app_segments >= 2) {
    ctx.report("Additional Application Data Segment(%02d)\t", walk.app_segments);
  }
  if (walk.restarts > 0) ctx.report(MessageId::JpegRestartInterval);
  ctx.report_verdict();
  return true;
}
