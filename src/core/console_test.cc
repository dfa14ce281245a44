#include "core/console.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>

namespace {

TEST(Console, EscapesControlBytes) {
  using platform::Encoding;
  struct Case {
    Encoding encoding;
    std::string in, out;
  } cases[] = {
      {Encoding::Utf8, "plain name.png", "plain name.png"},
      {Encoding::Utf8, "tab\tstays", "tab\tstays"},
      {Encoding::Utf8, "a\nb", "a\\nb"},
      {Encoding::Utf8, "\x1b]0;title\x07", "\\x1b]0;title\\x07"},
      {Encoding::Utf8, "cr\r", "cr\\r"},
      {Encoding::Utf8, "del\x7f", "del\\x7f"},
      // UTF-8: characters stay, C1 controls (U+0080-U+009F) and bytes
      // that are no part of a valid character are escaped byte by byte.
      {Encoding::Utf8, "\xe5\x86\x99 \xc2\xa0 \xf0\x9f\x93\xb7",
       "\xe5\x86\x99 \xc2\xa0 \xf0\x9f\x93\xb7"},
      {Encoding::Utf8, "a\xc2\x9b[31mb", "a\\xc2\\x9b[31mb"},
      {Encoding::Utf8, "\xc2\x80\xc2\x9f", "\\xc2\\x80\\xc2\\x9f"},
      {Encoding::Utf8, "a\x9b[31mb", "a\\x9b[31mb"},
      {Encoding::Utf8, "\xc0\xaf \xed\xa0\x80 \xf4\x90\x80\x80",
       "\\xc0\\xaf \\xed\\xa0\\x80 \\xf4\\x90\\x80\\x80"},
      {Encoding::Utf8, "cut\xe5\x86", "cut\\xe5\\x86"},
      {Encoding::Utf8, "\x95\x5c.png", "\\x95\\.png"},
      // Shift-JIS: a lead byte and its second byte (0x5C included) are one
      // character, half-width katakana one byte; a byte that starts no
      // character is escaped.
      {Encoding::ShiftJis, "\x95\x5c\xe8\xa1\xa8", "\x95\x5c\xe8\xa1\xa8"},
      {Encoding::ShiftJis, "a\x9b;x", "a\\x9b;x"},
      {Encoding::ShiftJis, "\x9b[31m", "\x9b[31m"},  // 0x9B 0x5B is one character
      {Encoding::ShiftJis, "\x9b\x1b[31m", "\\x9b\\x1b[31m"},
      {Encoding::ShiftJis, "\x80\xa0\xfd\xfe\xff.png", "\\x80\\xa0\\xfd\\xfe\\xff.png"},
      {Encoding::ShiftJis, "end\x89", "end\\x89"},
      {Encoding::ShiftJis, "\xc2\x9b", "\xc2\\x9b"},
      // The other code pages of Windows: the console converts high bytes.
      {Encoding::SingleByte, "\x80\x9b\x1b", "\x80\x9b\\x1b"},
  };
  for (const Case& c : cases) EXPECT_EQ(escape_controls(c.in, c.encoding), c.out) << c.in;
}

// What the console writes to a stream of the given style.
std::string written(const Report& report, StreamStyle style) {
  std::FILE* f = std::tmpfile();
  Console console(f, f, style, style);
  console.out(report);
  console.flush();
  std::rewind(f);
  std::string bytes;
  for (int c = std::fgetc(f); c != EOF; c = std::fgetc(f)) bytes += static_cast<char>(c);
  std::fclose(f);
  return bytes;
}

TEST(Console, ConvertsOwnTextAndEscapesOnlyBytes) {
  Report r;
  r.bytes("a\x1b.png").text(":\t \x89\xe6\x91\x9c\n");  // "画像"
  EXPECT_EQ(written(r, {platform::Encoding::ShiftJis, false}), "a\x1b.png:\t \x89\xe6\x91\x9c\n");
  EXPECT_EQ(written(r, {platform::Encoding::Utf8, false}), "a\x1b.png:\t 画像\n");
  EXPECT_EQ(written(r, {platform::Encoding::Utf8, true}), "a\\x1b.png:\t 画像\n");
  // Bytes from names are never converted, even when they look like text:
  // a Shift-JIS name is shown on a UTF-8 terminal as the bytes it holds.
  Report name;
  name.bytes("\x89\xe6");
  EXPECT_EQ(written(name, {platform::Encoding::Utf8, false}), "\x89\xe6");
  EXPECT_EQ(written(name, {platform::Encoding::Utf8, true}), "\\x89\\xe6");
  EXPECT_EQ(written(name, {platform::Encoding::ShiftJis, true}), "\x89\xe6");
}

}  // namespace
