// The JPEG with an Exif header reader; see probe.h for the contract. Its
// reading of the TIFF structure serves the other formats that carry Exif.
#pragma once

#include <cstdint>

#include "formats/byte_order.h"
#include "formats/ifd.h"
#include "formats/probe.h"
#include "platform/input.h"

bool probe_exif(ProbeContext& ctx);

// Reports "ExifVersion: <major>.<minor>\t" from the Exif directory, when it
// holds one that reads.
void report_exif_version(const ProbeContext& ctx, const IfdRecord& exif,
                         const ByteReaderState& state);

// The TIFF structure of an Exif block (from its byte-order mark), at file
// offset `block_at`: reports the Exif version, the date and the six text
// tags and records the date. False, with the fault recorded, when it does
// not begin with a TIFF header.
bool read_exif_block(ProbeContext& ctx, Input block, uint64_t block_at);

// An APP1 payload ("Exif", a zero byte, a pad byte, the TIFF structure) at
// file offset `payload_at`: the Exif reader's items, or "BAD\n" and false
// when the TIFF header is not one.
bool report_exif_segment(ProbeContext& ctx, Input payload, uint64_t payload_at);

// Record, without reporting anything or judging the file, the date of an
// Exif block's TIFF structure, or of an APP1 payload that is an Exif
// block; false when it is none or has no date.
bool take_exif_block_date(ProbeContext& ctx, Input block);
bool take_exif_segment_date(ProbeContext& ctx, Input payload);

enum class ExifTiff { Read, Truncated, BadHeader };

// As read_exif_block, for containers that judge a bad header themselves:
// nothing is reported or recorded when the header is cut short or not a
// TIFF header.
ExifTiff read_exif_tiff(ProbeContext& ctx, Input tiff);
