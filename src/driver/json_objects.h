// The objects of the JSON Lines output (--json): the same facts as the
// report lines and messages, written for scripts.
#pragma once

#include <string_view>

#include "core/file_entry.h"
#include "core/json_line.h"
#include "core/options.h"
#include "core/report.h"

// Info's object for a picture: path, format id, label, size, verdict, fault
// when BAD, and the date a rename would use under `source` with where it
// came from. `report` is the picture's report line, whose label it shows.
void info_object(JsonLine& j, std::string_view path, const FileEntry& entry,
                 const PictureFacts& facts, const Report& report, DateSource source);
// Info's object for a file that was read and is no picture.
void not_picture_object(JsonLine& j, std::string_view path);
// The object for a file that could not be read, with the system's text.
void error_object(JsonLine& j, std::string_view path, std::string_view error);
