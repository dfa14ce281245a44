#include "core/console.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>

namespace {

TEST(Console, EscapesControlBytes) {
  struct Case {
    std::string in, out;
  } cases[] = {
      {"plain name.png", "plain name.png"},
      {"tab\tstays", "tab\tstays"},
      {"a\nb", "a\\nb"},
      {"\x1b]0;title\x07", "\\x1b]0;title\\x07"},
      {"cr\r", "cr\\r"},
      {"del\x7f", "del\\x7f"},
      {"\x95\x5c\xe8\xa1\xa8", "\x95\x5c\xe8\xa1\xa8"},  // high bytes are characters
  };
  for (const Case& c : cases) EXPECT_EQ(escape_controls(c.in), c.out);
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
  // Bytes from names are never converted, even when they look like text.
  Report name;
  name.bytes("\x89\xe6");
  EXPECT_EQ(written(name, {platform::Encoding::Utf8, true}), "\x89\xe6");
}

}  // namespace
