/*
 * Checks the page's three free functions against tables of inputs and expected results; EXPECT_EQ
 * lets every case run even after one fails, and the cases of is_program_page print their bytes.
 */
#include "html/html_page.h"

#include <gtest/gtest.h>

// Text that is already escaped is escaped again ("&amp;" gains "amp;"). The last check traces the
// growth: each quote becomes the six bytes "&quot;", so 300 quotes give 1800 bytes, none of them
// cut.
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

TEST(CharsetName, NamesTheCharacterSetOfTheNames) {
  using platform::Encoding;
  // Code page 0 has no character set of its own, so the encoding chooses it.
  EXPECT_EQ(charset_name(0, Encoding::Utf8), "UTF-8");
  EXPECT_EQ(charset_name(0, Encoding::ShiftJis), "Shift_JIS");
  EXPECT_EQ(charset_name(932, Encoding::ShiftJis), "Shift_JIS");
  EXPECT_EQ(charset_name(1252, Encoding::SingleByte), "windows-1252");
  EXPECT_EQ(charset_name(65001, Encoding::Utf8), "UTF-8");
  // A code page that the function has no registered name for gives an empty string, and the page
  // then declares none.
  EXPECT_EQ(charset_name(437, Encoding::SingleByte), "");
}

// Only the program's name may differ in letter case. Lower-case tags, CRLF line ends, a lower-case
// GENERATOR, a missing last line end or another name each reject the head. "0.9b" and "2.10.0-rc1"
// pass as versions; an empty one and "1.5 beta" do not.
TEST(ProgramPage, KnowsAPageByItsHeadUpToTheGeneratorLine) {
  const std::string title = "<HTML>\n<HEAD>\n<TITLE>zuveve</TITLE>\n";
  const std::string meta = "<META content=\"Pixolan (zuveve) Ver.1.5.2 for Windows\" ";
  const std::string generator = "name=\"GENERATOR\">\n";
  const std::string rest = "<HEAD>\n<BODY BGCOLOR=\"#CFFFCF\">\n</BODY>\n</HTML>\n";
  struct Case {
    std::string bytes;
    bool ours;
  } cases[] = {
      {title + meta + generator + rest, true},
      {title + meta + generator, true},  // the head alone: a page cut short
      // Any version, any letter case of the program's name.
      {title + "<META content=\"Pixolan (zuveve) Ver.0.9b for Windows\" " + generator, true},
      {"<HTML>\n<HEAD>\n<TITLE>ZUVEVE</TITLE>\n"
       "<META content=\"Pixolan (Zuveve) Ver.2.10.0-rc1 for Windows\" name=\"GENERATOR\">\n",
       true},
      // A hand-made page with the same first lines.
      {title + "</HEAD>\n<BODY>my own page</BODY>\n</HTML>\n", false},
      {title, false},
      {title + meta + "name=\"generator\">\n", false},
      {title + meta + generator.substr(0, generator.size() - 1), false},  // no line end
      {title + "<META content=\"Pixolan (zuveve) Ver. for Windows\" " + generator, false},
      {title + "<META content=\"Pixolan (zuveve) Ver.1.5 beta for Windows\" " + generator, false},
      {title + "<META content=\"Pixolan (zarizo) Ver.1.5.2 for Windows\" " + generator, false},
      {"<HTML>\n<HEAD>\n<TITLE>diziv</TITLE>\n" + meta + generator, false},
      {"<html>\n<head>\n<title>zuveve</title>\n" + meta + generator, false},
      {"<HTML>\r\n<HEAD>\r\n<TITLE>zuveve</TITLE>\r\n" + meta + generator, false},
      {"", false},
      {"\x89PNG\r\n\x1a\n", false},
  };
  for (const Case& c : cases) EXPECT_EQ(is_program_page(c.bytes, "zuveve"), c.ours) << c.bytes;
}
