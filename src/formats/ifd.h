// Image file directories (IFDs) of the TIFF structure, shared by the TIFF
// reader and the Exif reader.
//
// A directory: a 2-byte entry count n, n entries of 12 bytes (tag, type,
// count, value field), the 4-byte position of the next directory. A value
// that fits in 4 bytes lies in the entry's value field; a larger one lies
// at the position that the value field holds.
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
#include "formats/input.h"
#include "formats/probe.h"
#include "formats/tiff_tags.h"

struct IfdRecord {
  uint32_t offset = 0;  // position of the directory (its count field)
  int32_t count = 0;    // number of entries as the directory states it
  Input data;           // the directory block: byte k stands for position offset + k
  uint64_t size = 0;    // 6 + 12 n + the out-of-line values' total
  uint32_t next = 0;    // position of the next directory, 0 at the end
};

// Unit size of a field type in bytes; 0 for a number that is not a type.
unsigned ifd_type_unit(FieldType type);

// Whether values of that type and count lie outside the entry (counts are
// compared as 32-bit signed numbers).
bool ifd_value_out_of_line(FieldType type, uint32_t count);

// Loads the directory at `position` of the state's area into `record`; the
// entry count is read as an unsigned 16-bit number. The entries that the area does not hold whole
// are never looked at.
void load_ifd(const ByteReaderState& state, IfdRecord& record, uint32_t position);

// Looks a tag up. Returns the entry's position in the block (2 + 12 i for
// entry i, never 0), or 0 when no entry has that tag. Each result place
// that is given is written; the value position only for the named types.
size_t find_ifd_entry(const IfdRecord& record, const ByteReaderState& state, TiffTag tag,
                      FieldType* type, uint32_t* count, uint64_t* value_position);

// A numeric tag: SHORT unsigned, SSHORT signed, LONG and SLONG as 32 bits,
// any other type 0. False when the tag is absent (value 0, count 0).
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

// Reports the six text tags of a first directory that both TIFF and Exif
// show (Make, Model, Artist, Copyright, ImageDescription, DocumentName),
// each only when present as ASCII, as "Label: [text] ".
void report_text_tags(const ProbeContext& ctx, const IfdRecord& record,
                      const ByteReaderState& state);
