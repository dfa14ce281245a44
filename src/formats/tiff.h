// The TIFF and BigTIFF reader; see probe.h for the contract.
#pragma once

#include <cstdint>

#include "formats/byte_order.h"
#include "formats/probe.h"

bool probe_tiff(ProbeContext& ctx);

// What a reader found in a TIFF-like header, for the walk that follows.
// Formats built on TIFF with other magic words give their own label and
// format.
struct TiffStructure {
  const char* label;  // "TIFF(LE):", before its tab
  Format format;
  bool big;                        // BigTIFF directories (8-byte counts and positions)
  uint64_t first_directory;        // position of the first directory
  uint64_t first_directory_field;  // offset of the header field that holds it
};

// Reads the directories of a TIFF structure whose byte order `state`
// knows and whose area is the whole file; fills the facts (size, date,
// verdict) and builds the report line from its label on.
void read_tiff_structure(ProbeContext& ctx, const ByteReaderState& state,
                         const TiffStructure& structure);
