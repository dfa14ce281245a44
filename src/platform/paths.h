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
// DoubleByte stands for the other double-byte code pages of Windows (lead
// bytes 0x81-0xFE, as in GBK, Big5 and UHC), SingleByte for code pages in
// which every byte is a character.
enum class Encoding { Utf8, ShiftJis, DoubleByte, SingleByte };

// The length of the character that starts at text[pos] (1 or 2 in
// Shift-JIS, 1 to 4 in UTF-8; never past the end of the text).
size_t char_length(std::string_view text, size_t pos, Encoding encoding);

// Which bytes separate directories in a path, after the system's rule. On
// POSIX systems only "/": a "\\" is a byte of a name like any other (a
// file may be called "x\\..\\out.jpg"). On Windows "/" and a "\\" that is a
// character of its own (in Shift-JIS a second byte 0x5C is none), and a
// path may start with a drive. platform::path_syntax() names the running
// system's.
enum class PathSyntax { Posix, Windows };

// The position of the last separator of `syntax` in the path, or npos.
size_t last_separator(std::string_view path, PathSyntax syntax, Encoding encoding);

// The length of a drive prefix such as "C:" at the start of a path, or 0.
size_t drive_length(std::string_view path);

// Splits a path into directory part and file part at its last separator;
// a "\\" separator in the directory part becomes "/", a leading separator
// names the root directory. Without a separator the directory is empty.
// On Windows a drive stays a drive: "C:\\a.png" is a.png in "C:/", the
// root of C, and "C:a.png" is a.png in "C:", the current directory of
// drive C. Names from a directory listing hold no separator of their
// system and stay whole.
void split_path(std::string_view path, PathSyntax syntax, Encoding encoding, std::string* dir,
                std::string* file);

// The program's name: the file part of argv[0] up to its last ".".
std::string program_name_of(std::string_view argv0, PathSyntax syntax, Encoding encoding);

// True for a name that stays in its directory: not empty, no "/"
// and no NUL byte.
bool is_plain_file_name(std::string_view name);

// The longest length <= max at which `text` can be cut without halving a
// character.
size_t cut_length(std::string_view text, size_t max, Encoding encoding);

// Case-insensitive glob match of "*" and "?" on bytes: "?" is one byte.
bool wildcard_match(std::string_view pattern, std::string_view name);
// The same on characters of `encoding`: "?" is one character, and only
// characters of one byte are compared without regard to letter case.
bool wildcard_match(std::string_view pattern, std::string_view name, Encoding encoding);

// True for the names of Windows devices (CON, PRN, AUX, NUL, COM1-COM9,
// LPT1-LPT9, CONIN$, CONOUT$), in any letter case and also with an
// extension or trailing blanks ("aux.png", "NUL "), which name the device
// there wherever they stand.
bool is_device_name(std::string_view file_name);

}  // namespace platform
