// The JPEG marker walk shared by the JFIF/JFXX reader and the Exif reader.
#pragma once

#include <cstdint>

#include "core/fault.h"
#include "formats/probe.h"

inline constexpr uint32_t JPEG_SOI = 0xFFD8;
inline constexpr uint32_t JPEG_EOI = 0xFFD9;
inline constexpr uint32_t JPEG_SOS = 0xFFDA;
inline constexpr uint32_t JPEG_COM = 0xFFFE;
inline constexpr uint32_t JPEG_APP0 = 0xFFE0;
inline constexpr uint32_t JPEG_APP1 = 0xFFE1;

struct MarkerWalkSettings {
  bool count_app_segments = true;  // count APP1 to APP15
  bool escape_comments = true;     // TAB, LF, CR in comments as \t, \a, \r
};

struct MarkerWalkResult {
  uint32_t last_marker = 0;  // the two marker bytes; EOI when the walk reached the end
  int app_segments = 0;      // APP1 to APP15 met (when counted)
  int restarts = 0;          // RST0 to RST7 met inside entropy-coded data
  // When the walk ends short of EOI: why, and the offset of the marker (or
  // of the file's end) where it stopped.
  Fault fault = Fault::None;
  uint64_t fault_offset = 0;
};

// Goes on from the end of the first APP segment, whose marker stands at
// offset 2 and whose length (counting itself) is `length`: walks the marker
// segments to EOI or the end of the file and gives the verdict, OK when the
// walk reaches EOI. Sets the entry's width and height from each SOF
// segment; in Info mode prints each SOF segment's coding process and size
// and each comment.
MarkerWalkResult walk_after_first_segment(ProbeContext& ctx, const MarkerWalkSettings& settings,
                                          uint32_t first_marker, uint32_t length);

// Walks the marker segments from the one right after SOI to EOI or the end
// of the file and gives the verdict, as above.
MarkerWalkResult walk_after_soi(ProbeContext& ctx, const MarkerWalkSettings& settings);

// The first APP1 segment before SOS whose payload begins with "Exif" and a
// zero byte: its payload and the payload's file offset. The segments are
// followed by their lengths, bounded by the file; false when there is none.
bool find_exif_segment(Input whole, Input* payload, uint64_t* payload_at);

// The JFIF and JFXX reader; see probe.h for the contract.
bool probe_jpeg(ProbeContext& ctx);
