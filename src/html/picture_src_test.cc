/*
 * Tables of inputs and expected results for url_reference and picture_src; each failing case
 * prints what it was given.
 */
#include "html/picture_src.h"

#include <gtest/gtest.h>

// The last case shows punctuation that passes unchanged; of it, "&", "<" and ">" are left for
// escape_html to escape.
TEST(UrlReference, EncodesHighBytesControlsAndUrlSyntax) {
  struct Case {
    std::string in, out;
  } cases[] = {
      {"a.jpg", "a.jpg"},
      {"a#b.jpg", "a%23b.jpg"},
      {"x?y.png", "x%3Fy.png"},
      {"50%.png", "50%25.png"},
      {"photo:1.jpg", "photo%3A1.jpg"},
      {"a b&c\".png", "a%20b&c%22.png"},  // the page escapes "&" afterwards
      {"tab\there\x7f\x01.png", "tab%09here%7F%01.png"},
      {"back\\slash.png", "back%5Cslash.png"},
      {"caf\xc3\xa9.jpg", "caf%C3%A9.jpg"},  // UTF-8 "café"
      {"\x95\x5c.png", "%95%5C.png"},        // Shift-JIS "表": every byte of it
      {"<>'&=+;,@!~*()[]", "<>'&=+;,@!~*()[]"},
  };
  for (const Case& c : cases) EXPECT_EQ(url_reference(c.in), c.out) << c.in;
}

// The cases cover a trailing separator, "." and ".." parts, mixed separators and letter case on
// Windows, another drive, and shares. The same share gives a relative SRC; another share, or a
// share seen from a drive, gives a file URL.
TEST(PictureSrc, IsThePathFromThePagesDirectory) {
  using platform::PathSyntax;
  struct Case {
    const char* page_dir;
    const char* picture_dir;
    const char* name;
    PathSyntax syntax;
    const char* src;
  } cases[] = {
      {"/home/u/photos", "/home/u/photos", "a.jpg", PathSyntax::Posix, "a.jpg"},
      {"/home/u/photos", "/home/u/photos/", "a b.jpg", PathSyntax::Posix, "a%20b.jpg"},
      {"/home/u/photos", "/home/u/photos/2019/may", "a.jpg", PathSyntax::Posix, "2019/may/a.jpg"},
      {"/home/u/photos/2019", "/home/u/photos", "a.jpg", PathSyntax::Posix, "../a.jpg"},
      {"/home/u/photos/x", "/home/u/other/y", "a.jpg", PathSyntax::Posix, "../../other/y/a.jpg"},
      {"/home/u/./photos/../photos", "/home/u/photos/./sub", "a.jpg", PathSyntax::Posix,
       "sub/a.jpg"},
      {"/", "/mnt/#1/caf\xc3\xa9", "%.jpg", PathSyntax::Posix, "mnt/%231/caf%C3%A9/%25.jpg"},
      // A backslash is a byte of a POSIX name, not a separator.
      {"/p", "/p/a\\b", "c.jpg", PathSyntax::Posix, "a%5Cb/c.jpg"},
      {"C:\\Users\\u", "C:\\Users\\u\\Pictures", "a.jpg", PathSyntax::Windows, "Pictures/a.jpg"},
      {"C:\\Users\\u\\Pictures", "c:/users/U", "a.jpg", PathSyntax::Windows, "../a.jpg"},
      {"C:\\Users\\u", "D:\\photos\\2019", "a b.jpg", PathSyntax::Windows,
       "file:///D:/photos/2019/a%20b.jpg"},
      {"\\\\server\\share\\a", "\\\\server\\share\\b", "x.jpg", PathSyntax::Windows, "../b/x.jpg"},
      {"C:\\a", "\\\\server\\share\\b", "x.jpg", PathSyntax::Windows,
       "file://server/share/b/x.jpg"},
      {"\\\\server\\one", "\\\\server\\two", "x.jpg", PathSyntax::Windows,
       "file://server/two/x.jpg"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(picture_src(c.page_dir, c.picture_dir, c.name, c.syntax), c.src)
        << c.page_dir << " | " << c.picture_dir;
}
