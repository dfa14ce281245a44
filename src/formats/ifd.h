// Image file directories (IFDs) of the TIFF structure, shared by the TIFF
// reader and the Exif reader.
//
// A directory: a 2-byte entry count n, n entries of 12 bytes (tag, type,
// count, value field), the 4-byte position of the next directory. A value
// that fits in 4 bytes lies in the entry's value field; a larger one lies
// at the position that the value field holds.
//
// BigTIFF directories have the same parts wider: an 8-byte entry count,
// entries of 20 bytes (tag, type, 8-byte count, 8-byte value field) and an
// 8-byte next position; a value that fits in 8 bytes lies in the entry.
//
// Positions are positions in the area of the ByteReaderState (the whole
// file for TIFF, the TIFF structure inside the APP1 segment for Exif).
// Nothing here reads outside that area: values whose bytes lie outside it
// are missing.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "formats/byte_order.h"
#include "formats/probe.h"
#include "formats/tiff_tags.h"
#include "platform/input.h"

struct IfdRecord {
  uint64_t offset = 0;  // position of the directory (its count field)
  int32_t count = 0;    // number of entries that are looked at (BigTIFF: at most 65535)
  uint64_t stated = 0;  // number of entries as the directory states it
  Input data;           // the directory block: byte k stands for position offset + k
  uint64_t size = 0;    // 6 + 12 n (BigTIFF 16 + 20 n) + the out-of-line values' total
  uint64_t next = 0;    // position of the next directory, 0 at the end
  bool big = false;     // the BigTIFF layout
};

// Unit size of a field type in bytes; 0 for a number that is not a type.
unsigned ifd_type_unit(FieldType type);

// Whether values of that type and count lie outside the entry (counts are
// compared as 32-bit signed numbers).
bool ifd_value_out_of_line(FieldType type, uint32_t count);

// Loads the directory at `position` of the state's area into `record`; the
// entry count is read as an unsigned 16-bit number (BigTIFF, `big`: an
// unsigned 64-bit one, and only the first 65535 entries, one for each tag
// there can be, are looked at). The entries that the area does not hold
// whole are never looked at.
void load_ifd(const ByteReaderState& state, IfdRecord& record, uint64_t position, bool big = false);

// The size of a directory's entry count field and of one entry.
inline uint64_t ifd_count_size(bool big) { return big ? 8 : 2; }
inline uint64_t ifd_entry_size(bool big) { return big ? 20 : 12; }

// Looks a tag up. Returns the entry's position in the block (2 + 12 i for
// entry i, BigTIFF 8 + 20 i, never 0), or 0 when no entry has that tag. Each result place
// that is given is written; the value position only for the named types.
// A BigTIFF count beyond 32 bits is given as 2^32-1.
size_t find_ifd_entry(const IfdRecord& record, const ByteReaderState& state, TiffTag tag,
                      FieldType* type, uint32_t* count, uint64_t* value_position);

// A numeric tag: SHORT unsigned, SSHORT signed, LONG and SLONG as 32 bits,
// LONG8, SLONG8 and IFD8 cut to their low 32 bits, any other type 0. False when the tag is absent
// (value 0, count 0).
bool ifd_number(const IfdRecord& record, const ByteReaderState& state, TiffTag tag, int32_t* value,
                uint32_t* count = nullptr);

// The bytes of a tag's value (count x unit, cut at the end of the area).
// False when the tag is absent or has no value that can be located.
bool ifd_value_bytes(const IfdRecord& record, const ByteReaderState& state, TiffTag tag,
                     Input* bytes);

// A text: the value's bytes up to the first zero byte. False when the tag
// is absent, not of type ASCII when `ascii_only`, or its value lies
// outside the area.
bool ifd_text(const IfdRecord& record, const ByteReaderState& state, TiffTag tag, std::string* text,
              bool ascii_only = true);

// The `index`-th value of a tag that holds positions or sizes: SHORT, LONG,
// IFD, LONG8 or IFD8. False when the tag is absent, of another type, has
// fewer values or the value lies outside the area.
bool ifd_unsigned_at(const IfdRecord& record, const ByteReaderState& state, TiffTag tag,
                     uint32_t index, uint64_t* value);

// Reports the six text tags of a first directory that both TIFF and Exif
// show (Make, Model, Artist, Copyright, ImageDescription, DocumentName),
// each only when present as ASCII, as "Label: [text] ".
void report_text_tags(const ProbeContext& ctx, const IfdRecord& record,
                      const ByteReaderState& state);
