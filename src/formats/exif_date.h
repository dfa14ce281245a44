// The date on which an Exif picture was taken, as the picture states it
// ("YYYY:MM:DD HH:MM:SS"). The reader records it in the facts and shows it
// in the report; what the date is used for is decided by the caller.
#pragma once

#include <string>

#include "formats/byte_order.h"
#include "formats/ifd.h"
#include "formats/probe.h"

// Records and reports "ExifDate: <date>\t". `date` is null when the picture
// has none; a date that starts with a blank is no date.
void take_exif_date(ProbeContext& ctx, const std::string* date,
                    DateOrigin origin = DateOrigin::None);

// The date of a TIFF structure: when it was taken, else digitised (both of
// the Exif directory), else last changed (the first directory), taken as
// above.
void take_exif_date(ProbeContext& ctx, const IfdRecord& ifd0, const IfdRecord& exif,
                    const ByteReaderState& state);

// As above, for a first directory and an Exif directory that may stand in
// two TIFF structures (a Canon CR3 stores them apart); `exif` may be null.
void take_exif_date(ProbeContext& ctx, const IfdRecord& ifd0, const ByteReaderState& ifd0_state,
                    const IfdRecord* exif, const ByteReaderState& exif_state);
