#include "html/html_page.h"

#include <gtest/gtest.h>

TEST(EscapeHtml, ReplacesTheFourMarkupBytesOnly) {
  struct Case {
    std::string in, out;
  } cases[] = {
      {"", ""},
      {"IMG_0001", "IMG_0001"},
      {"a<b>c&d\"e'f", "a&lt;b&gt;c&amp;d&quot;e'f"},
      {"&amp;", "&amp;amp;"},
      // Shift-JIS: "表示" (second byte 0x5C) and "ソ" pass through whole.
      {"\x95\x5c\x8e\xa6\x83\x5c", "\x95\x5c\x8e\xa6\x83\x5c"},
  };
  for (const Case& c : cases) EXPECT_EQ(escape_html(c.in), c.out);

  // Nothing is cut, however much the name grows.
  EXPECT_EQ(escape_html(std::string(300, '"')).size(), 1800u);
}

TEST(UrlReference, EncodesOnlyWhatAUrlWouldReadAsSyntax) {
  struct Case {
    std::string in, out;
  } cases[] = {
      {"a.jpg", "a.jpg"},
      {"a#b.jpg", "a%23b.jpg"},
      {"x?y.png", "x%3Fy.png"},
      {"50%.png", "50%25.png"},
      {"photo:1.jpg", "photo%3A1.jpg"},
      {"a b&c.png", "a b&c.png"},  // the page escapes "&" afterwards
      {"\x95\x5c.png", "\x95\x5c.png"},
  };
  for (const Case& c : cases) EXPECT_EQ(url_reference(c.in), c.out);
}
