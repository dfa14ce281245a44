// The date on which an Exif picture was taken, as the picture states it
// ("YYYY:MM:DD HH:MM:SS"). The reader records it in the facts and shows it
// in the report; what the date is used for is decided by the caller.
#pragma once

#include <string>

#include "formats/probe.h"

// Records and reports "ExifDate: <date>\t". `date` is null when the picture
// has none; a date that starts with a blank is no date.
void take_exif_date(ProbeContext& ctx, const std::string* date);
