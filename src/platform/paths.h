// Names and paths as the program sees them on every system: where a path
// splits into directory and file, what a plain file name is, and the
// wildcard match of "*" and "?". Portable: no system calls.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace platform {

// How the bytes of names and texts form characters. In Shift-JIS a lead
// byte (0x81-0x9F, 0xE0-0xFC) and the byte after it are one character, so
// a second byte 0x5C is no "\"; in UTF-8 every byte below 0x80 stands alone.
enum class Encoding { Utf8, ShiftJis };

// The length of the character that starts at text[pos] (1 or 2 in
// Shift-JIS, 1 to 4 in UTF-8; never past the end of the text).
size_t char_length(std::string_view text, size_t pos, Encoding encoding);

// The position of the last "/" or "\\" that is a character of its own, or
// npos.
size_t last_separator(std::string_view path, Encoding encoding);

// Splits a path into directory part and file part at its last separator;
// a "\\" in the directory part becomes "/", a leading separator names the
// root directory. Without a separator the directory is empty.
void split_path(std::string_view path, Encoding encoding, std::string* dir, std::string* file);

// The program's name: the file part of argv[0] up to its last ".".
std::string program_name_of(std::string_view argv0, Encoding encoding);

// True for a name that stays in the current directory: not empty, no "/"
// and no NUL byte.
bool is_plain_file_name(std::string_view name);

// The longest length <= max at which `text` can be cut without halving a
// character.
size_t cut_length(std::string_view text, size_t max, Encoding encoding);

// Case-insensitive glob match of "*" and "?" on bytes: "?" is one byte.
bool wildcard_match(std::string_view pattern, std::string_view name);

}  // namespace platform
