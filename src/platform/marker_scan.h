// The search that entropy-coded JPEG data spends its time in: the next 0xFF
// that is not a stuffed zero. Inside scan data a 0xFF byte is followed by
// 0x00 (a data byte of 0xFF), by another 0xFF (fill) or by a marker code;
// only the last two need a look, and they come a few times per picture,
// while stuffed pairs come every few hundred bytes.
//
// One function with several bodies: the portable loop, and on x86-64 SSE2
// (every such CPU has it) and AVX2 (when the CPU says so at run time). All
// give the same answer; find_marker uses the fastest this CPU runs.
#pragma once

#include <cstddef>
#include <vector>

using MarkerScan = size_t (*)(const unsigned char* data, size_t size);

// The offset of the first 0xFF in data[0, size) that is followed by a byte
// other than 0x00, or that is the last byte; `size` when there is none.
// Reads nothing outside data[0, size).
size_t find_marker(const unsigned char* data, size_t size);

// The same, byte by byte.
size_t find_marker_portable(const unsigned char* data, size_t size);

struct MarkerScanVariant {
  const char* name;
  MarkerScan scan;
};
// Every body of find_marker that this CPU runs, the portable one first
// (for the tests, which hold each against it).
std::vector<MarkerScanVariant> marker_scan_variants();
