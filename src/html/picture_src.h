// The SRC of a picture on the index page: where the browser finds the
// picture, seen from the page's directory.
#pragma once

#include <string>
#include <string_view>

#include "platform/paths.h"

// A name or path part as a piece of a relative URL: every byte of 0x80 and
// above, every control byte (0x00-0x1F, 0x7F), and space, "\"", "#", "%",
// "?", ":" and "\\" written as %XX (capital hex digits); every other byte
// kept. "&", "<" and ">" stay for the page to escape.
std::string url_reference(std::string_view name);

// The SRC of the picture `name` of the directory `picture_dir`, for a page
// in `page_dir`: the path from the page's directory to the picture, its
// parts joined by "/" and each made a url_reference(). Both directories
// are whole paths (platform::full_path) with the separators of `syntax`;
// "." parts are dropped and ".." parts go back a part. Where the two have
// no common root (another drive or share on Windows) the SRC is the
// picture's whole path as a file URL ("file:///D:/photos/a.jpg",
// "file://server/share/a.jpg"). Drives and parts of Windows paths are
// compared without regard to the case of ASCII letters. Names and paths
// are in the bytes the page's SRC is to carry (UTF-8).
std::string picture_src(std::string_view page_dir, std::string_view picture_dir,
                        std::string_view name, platform::PathSyntax syntax);
