/*
 * Builds a picture's SRC. Both directory paths are split into a root and resolved parts, and the
 * leading parts they share are skipped. A "../" is written for each part of the page's directory
 * past those, and the picture's remaining parts and its name follow, each percent-encoded. Paths
 * on different roots give a file URL instead.
 */
#include "html/picture_src.h"

#include <vector>

namespace {

bool is_separator(char c, platform::PathSyntax syntax) {
  return c == '/' || (syntax == platform::PathSyntax::Windows && c == '\\');
}

// The parts of a whole path, "." dropped and ".." taken back. `root` is
// "/" on POSIX, the drive ("C:") or "//" (a share, whose server and share
// name are its first two parts) on Windows.
std::vector<std::string_view> parts_of(std::string_view path, platform::PathSyntax syntax,
                                       std::string* root) {
  root->clear();
  if (syntax == platform::PathSyntax::Windows) {
    // Two leading separators mark a share. Nothing is removed, so the server and share name become
    // the first two parts.
    if (path.size() >= 2 && is_separator(path[0], syntax) && is_separator(path[1], syntax)) {
      *root = "//";
    } else if (size_t drive = platform::drive_length(path); drive > 0) {
      *root = std::string(path.substr(0, drive));
      path.remove_prefix(drive);
    }
  } else if (!path.empty() && path[0] == '/') {
    *root = "/";
  }
  std::vector<std::string_view> parts;
  size_t start = 0;
  // Running on to i == size takes the last part. Doubled or trailing separators give empty parts,
  // which are dropped.
  for (size_t i = 0; i <= path.size(); ++i) {
    if (i < path.size() && !is_separator(path[i], syntax)) continue;
    std::string_view part = path.substr(start, i - start);
    start = i + 1;
    if (part.empty() || part == ".") continue;
    // A ".." takes back the part before it. It is kept when there is no part before it, or when
    // that part is itself a kept "..". For example, "/home/u/./photos/../photos" gives home, u,
    // photos.
    if (part == ".." && !parts.empty() && parts.back() != "..") {
      parts.pop_back();
    } else {
      parts.push_back(part);
    }
  }
  return parts;
}

char fold(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c + 32) : c; }

bool same_part(std::string_view a, std::string_view b, platform::PathSyntax syntax) {
  if (syntax != platform::PathSyntax::Windows) return a == b;
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i)
    if (fold(a[i]) != fold(b[i])) return false;
  return true;
}

}  // namespace

std::string url_reference(std::string_view name) {
  static constexpr char HEX[] = "0123456789ABCDEF";
  std::string out;
  out.reserve(name.size());
  for (char c : name) {
    unsigned char u = static_cast<unsigned char>(c);
    bool encoded = u >= 0x80 || u < 0x20 || u == 0x7F || u == ' ' || u == '"' || u == '#' ||
                   u == '%' || u == '?' || u == ':' || u == '\\';
    if (encoded) {
      out += '%';
      out += HEX[u >> 4];
      out += HEX[u & 0x0F];
    } else {
      out += c;
    }
  }
  return out;
}

std::string picture_src(std::string_view page_dir, std::string_view picture_dir,
                        std::string_view name, platform::PathSyntax syntax) {
  std::string page_root, picture_root;
  std::vector<std::string_view> from = parts_of(page_dir, syntax, &page_root);
  std::vector<std::string_view> to = parts_of(picture_dir, syntax, &picture_root);
  std::string src;
  size_t common = 0;
  bool shares = page_root == picture_root || same_part(page_root, picture_root, syntax);
  // A share's root is its server and share name.
  if (shares && page_root == "//") {
    shares = from.size() >= 2 && to.size() >= 2 && same_part(from[0], to[0], syntax) &&
             same_part(from[1], to[1], syntax);
  }
  if (shares) {
    while (common < from.size() && common < to.size() &&
           same_part(from[common], to[common], syntax))
      ++common;
    // From "/home/u/photos/x" to "/home/u/other/y", two parts are common, so two "../" are
    // written, followed by "other/y/".
    for (size_t i = common; i < from.size(); ++i) src += "../";
  } else if (picture_root == "//") {
    src = "file://";
  } else {
    src = "file:///" + picture_root + "/";  // a drive letter and ":"
  }
  // Parts are encoded one by one and joined by "/". A separator is therefore never encoded, but a
  // backslash inside a POSIX part becomes %5C.
  for (size_t i = common; i < to.size(); ++i) src += url_reference(to[i]) + "/";
  return src + url_reference(name);
}
