// The date that names a picture: the file's time or, for Exif pictures,
// the date on which the picture was taken, which can also become the
// file's own last-write time once the picture is renamed.
#pragma once

#include <ctime>
#include <string>

#include "core/file_entry.h"
#include "core/options.h"
#include "platform/platform.h"

// Reads the fields of "YYYY:MM:DD HH:MM:SS" (only the first 19 characters;
// the separators may be anything). Each field is the run of digits at its
// place; a field without digits is 0. The result is a local time with the
// daylight-saving flag left to the C library (-1) and month 0-11.
std::tm parse_exif_date(const std::string& text);

// The renaming's date rule: unless the source (-D) is the file's time, a
// usable picture date replaces the entry's `modified` time; for the name
// and the time the entry also keeps it, on the two-second grid of the DOS format, as the time to
// give the file after its rename. Dates that are unset (all zeros), before 1970 or not convertible
// change nothing. True when the picture date was taken.
bool use_picture_date(FileEntry& entry, const PictureFacts& facts, DateSource source);

// Sets a file's last-write time, making a read-only file writable for the
// time being. Returns the first failure.
platform::Result set_file_time(platform::Directory& dir, const std::string& name, std::time_t when);
// The same for a file whose status the caller read already (from the file
// it opened, which a rename does not change): `read_only` when the owner
// has no write permission.
platform::Result set_file_time(platform::Directory& dir, const std::string& name, std::time_t when,
                               bool read_only);
