// The date on which an Exif picture was taken, used for naming and, on
// request, as the file's own last-write time.
#pragma once

#include <ctime>
#include <string>

#include "formats/probe.h"

// Reads the fields of "YYYY:MM:DD HH:MM:SS" (only the first 19 characters;
// the separators may be anything). Each field is the run of digits at its
// place; a field without digits is 0. The result is a local time with the
// daylight-saving flag left to the C library (-1) and month 0-11.
std::tm parse_exif_date(const std::string& text);

// In Info mode prints "ExifDate: %s\t". In Rename mode with date source 1
// or 2 replaces the entry's `modified` time by the date; with 2 also sets
// the file's last-write time to it, at the two-second resolution of the
// DOS format, keeping a read-only file read-only. Failures to set the time
// are reported on standard error and change nothing else. `date` is null
// when the picture has no date.
void apply_exif_date(ProbeContext& ctx, const std::string* date);
