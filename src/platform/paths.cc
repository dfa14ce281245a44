/*
 * Finds separators, drives, program names and cut points in byte strings of names, stepping by
 * whole characters of a given encoding. last_separator, split_path, cut_length and the
 * three-argument wildcard_match all step with char_length. Because of this, the 0x5C second byte
 * of a double-byte character is never taken for a separator or compared alone. The byte-wise
 * helpers fold ASCII letters only.
 */
#include "platform/paths.h"

#include <algorithm>

namespace platform {

namespace {

bool is_sjis_lead(unsigned char c) { return (c >= 0x81 && c <= 0x9F) || (c >= 0xE0 && c <= 0xFC); }
bool is_sjis_trail(unsigned char c) { return c >= 0x40 && c <= 0xFC && c != 0x7F; }
bool is_dbcs_lead(unsigned char c) { return c >= 0x81 && c <= 0xFE; }
bool is_dbcs_trail(unsigned char c) { return c >= 0x40 && c <= 0xFE && c != 0x7F; }

unsigned char fold(unsigned char c) {
  return (c >= 'A' && c <= 'Z') ? static_cast<unsigned char>(c + 32) : c;
}

}  // namespace

// pos must lie inside the text, because text[pos] is read before any check. A lead byte counts as
// two only when a valid trail byte follows it. In UTF-8 only bytes from 0xC0 start a sequence, so
// "\xe8\xa1\xa8" gives 3 and a stray 0xA1 gives 1.
size_t char_length(std::string_view text, size_t pos, Encoding encoding) {
  size_t left = text.size() - pos;
  unsigned char c = static_cast<unsigned char>(text[pos]);
  size_t n = 1;
  if (encoding == Encoding::ShiftJis) {
    // "/" is never a second byte; "\\" (0x5C) can be.
    if (is_sjis_lead(c) && left > 1 && is_sjis_trail(static_cast<unsigned char>(text[pos + 1])))
      n = 2;
  } else if (encoding == Encoding::DoubleByte) {
    if (is_dbcs_lead(c) && left > 1 && is_dbcs_trail(static_cast<unsigned char>(text[pos + 1])))
      n = 2;
  } else if (encoding == Encoding::Utf8 && c >= 0xC0) {
    n = c >= 0xF0 ? 4 : c >= 0xE0 ? 3 : 2;
    // A lead byte whose continuation bytes are missing stands alone.
    for (size_t i = 1; i < n; ++i) {
      if (i >= left || (static_cast<unsigned char>(text[pos + i]) & 0xC0) != 0x80) return 1;
    }
  }
  return std::min(n, left);
}

// On Windows, UTF-8 and single-byte text is searched from the end, since no byte below 0x80
// belongs to a longer character there. The double-byte encodings are walked from the start, since
// only the bytes before a 0x5C tell whether it is a trail byte. Shift-JIS bytes 95 5C 5C 95 5C
// give 2.
size_t last_separator(std::string_view path, PathSyntax syntax, Encoding encoding) {
  if (syntax == PathSyntax::Posix) return path.rfind('/');
  if (encoding == Encoding::Utf8 || encoding == Encoding::SingleByte)
    return path.find_last_of("/\\");
  size_t found = std::string_view::npos;
  for (size_t i = 0; i < path.size(); i += char_length(path, i, encoding))
    if (path[i] == '/' || path[i] == '\\') found = i;
  return found;
}

size_t drive_length(std::string_view path) {
  if (path.size() < 2 || path[1] != ':') return 0;
  unsigned char c = static_cast<unsigned char>(fold(static_cast<unsigned char>(path[0])));
  return c >= 'a' && c <= 'z' ? 2 : 0;
}

void split_path(std::string_view path, PathSyntax syntax, Encoding encoding, std::string* dir,
                std::string* file) {
  // The drive case is checked first. "C:\\a.png" has its separator at 2, right after the drive, so
  // dir is "C:/". "c:a.png" has no separator, so dir is "c:". "C:dir\\a.png" cuts at 5 and takes
  // the general split.
  size_t cut = last_separator(path, syntax, encoding);
  // A drive and what follows it directly: "C:a.png" is in the current
  // directory of drive C, "C:\\a.png" in its root.
  if (size_t drive = syntax == PathSyntax::Windows ? drive_length(path) : 0;
      drive > 0 && (cut == std::string_view::npos || cut == drive)) {
    *dir = path.substr(0, cut == std::string_view::npos ? drive : drive + 1);
    if (dir->back() == '\\') dir->back() = '/';
    *file = path.substr(dir->size());
    return;
  }
  if (cut == std::string_view::npos) {
    dir->clear();
    *file = path;
    return;
  }
  *dir = cut == 0 ? "/" : path.substr(0, cut);
  // Only "\\" bytes that are separators become "/".
  if (syntax == PathSyntax::Windows)
    for (size_t i = 0; i < dir->size(); i += char_length(*dir, i, encoding))
      if ((*dir)[i] == '\\') (*dir)[i] = '/';
  *file = path.substr(cut + 1);
}

std::string program_name_of(std::string_view argv0, PathSyntax syntax, Encoding encoding) {
  size_t cut = last_separator(argv0, syntax, encoding);
  std::string_view name = cut == std::string_view::npos ? argv0 : argv0.substr(cut + 1);
  size_t dot = name.rfind('.');
  if (dot != std::string_view::npos) name = name.substr(0, dot);
  return std::string(name);
}

// The explicit length puts the NUL into the set; a view of the bare literal would end before it.
bool is_plain_file_name(std::string_view name) {
  return !name.empty() && name.find_first_of(std::string_view("/\0", 2)) == std::string_view::npos;
}

// Stops before the first character that would end past max: Shift-JIS "a", 95 5C, "b" with max 2
// gives 1.
size_t cut_length(std::string_view text, size_t max, Encoding encoding) {
  if (text.size() <= max) return text.size();
  size_t pos = 0;
  while (pos < text.size()) {
    size_t n = char_length(text, pos, encoding);
    if (pos + n > max) break;
    pos += n;
  }
  return pos;
}

bool wildcard_match(std::string_view pattern, std::string_view name) {
  return wildcard_match(pattern, name, Encoding::SingleByte);
}

bool wildcard_match(std::string_view pattern, std::string_view name, Encoding encoding) {
  // Iterative glob with one backtrack point: linear in practice, never
  // exponential. Positions always stand at the start of a character.
  size_t p = 0, n = 0, star = std::string_view::npos, mark = 0;
  while (n < name.size()) {
    size_t nl = char_length(name, n, encoding);
    if (p < pattern.size() && pattern[p] == '*') {
      star = p++;
      mark = n;
      continue;
    }
    if (p < pattern.size()) {
      size_t pl = char_length(pattern, p, encoding);
      // Two one-byte characters are compared folded. A longer character must match byte for byte,
      // so trail bytes that differ only in letter case still differ.
      bool same =
          pattern[p] == '?' || (pl == 1 && nl == 1 ? fold(static_cast<unsigned char>(pattern[p])) ==
                                                         fold(static_cast<unsigned char>(name[n]))
                                                   : pattern.substr(p, pl) == name.substr(n, nl));
      if (same) {
        p += pl;
        n += nl;
        continue;
      }
    }
    // Only the latest star is a backtrack point: it absorbs one more name character, and the
    // pattern resumes right after it.
    if (star == std::string_view::npos) return false;
    p = star + 1;
    mark += char_length(name, mark, encoding);
    n = mark;
  }
  while (p < pattern.size() && pattern[p] == '*') ++p;
  return p == pattern.size();
}

// The stem ends at the first dot, so "CON.tar.gz" is checked as "con" and "a.nul" as "a".
bool is_device_name(std::string_view file_name) {
  std::string_view stem = file_name.substr(0, file_name.find('.'));
  while (!stem.empty() && (stem.back() == ' ' || stem.back() == ':')) stem.remove_suffix(1);
  std::string folded;
  for (char c : stem) folded += static_cast<char>(fold(static_cast<unsigned char>(c)));
  for (const char* device : {"con", "prn", "aux", "nul", "conin$", "conout$"})
    if (folded == device) return true;
  return folded.size() == 4 && (folded.starts_with("com") || folded.starts_with("lpt")) &&
         folded[3] >= '1' && folded[3] <= '9';
}

}  // namespace platform
