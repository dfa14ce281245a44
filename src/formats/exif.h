// The JPEG with an Exif header reader; see probe.h for the contract. Its
// reading of the TIFF structure serves the other formats that carry Exif.
#pragma once

#include "formats/probe.h"

bool probe_exif(ProbeContext& ctx);

enum class ExifTiff { Read, Truncated, BadHeader };

// The TIFF structure of an Exif block, from its byte-order mark to the end
// of `tiff` (positions in it count from the mark); nothing outside it is
// read. Reports the Exif version, takes the date (when taken, else
// digitised, else last changed) and reports the six text tags. Reads and
// reports nothing when the header is cut short or not a TIFF header.
ExifTiff read_exif_tiff(ProbeContext& ctx, Input tiff);
