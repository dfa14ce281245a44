// The objects of the JSON Lines output (--json): the same facts as the
// report lines and messages, written for scripts.
#pragma once

#include <string_view>

#include "core/file_entry.h"
#include "core/json_line.h"
#include "core/options.h"
#include "core/report.h"

// Info's object for a picture: path, format id, label, size, verdict, fault
// when BAD, the date a rename would use under `source` with where it came
// from, and the Exif items of its report line under their names.
void info_object(JsonLine& j, std::string_view path, const FileEntry& entry,
                 const PictureFacts& facts, DateSource source);
// Info's object for a file that was read and is no picture.
void not_picture_object(JsonLine& j, std::string_view path);
// The object for a file that could not be read, with the system's text.
void error_object(JsonLine& j, std::string_view path, std::string_view error);

// What Rename, Restore, a dry run and Html did with a file: "path",
// "new_path" (when not empty), "action", and when `reason` is not empty
// "reason" and "message", the text the program says of it (its own
// Shift-JIS text as UTF-8, the names' bytes as they are; without the line
// end).
void action_object(JsonLine& j, std::string_view path, std::string_view new_path,
                   std::string_view action, std::string_view reason = {},
                   const Report& message = Report());

// The path of `new_name` beside the file that the word `path` names.
std::string sibling_path(std::string_view path, std::string_view name, std::string_view new_name);
