#include "core/json_line.h"

#include <gtest/gtest.h>

TEST(Utf8Test, TellsWellFormedTextFromOtherBytes) {
  struct Case {
    std::string bytes;
    bool valid;
  };
  const Case cases[] = {
      {"", true},
      {"plain.jpg", true},
      {"\xE5\x86\x99\xE7\x9C\x9F", true},  // two CJK characters
      {"\xF0\x9F\x93\xB7", true},          // U+1F4F7
      {"\x83\x5E", false},                 // Shift-JIS
      {"\xC0\xAF", false},                 // overlong "/"
      {"\xE0\x80\xAF", false},             // overlong, three bytes
      {"\xED\xA0\x80", false},             // a surrogate
      {"\xF4\x90\x80\x80", false},         // past U+10FFFF
      {"\xE5\x86", false},                 // cut short
      {"a\x80z", false},                   // a lone continuation byte
      {"\xFF", false},
  };
  for (const Case& c : cases) EXPECT_EQ(is_valid_utf8(c.bytes), c.valid) << c.bytes;
}

TEST(Base64Test, PadsTheLastGroup) {
  EXPECT_EQ(base64(""), "");
  EXPECT_EQ(base64("f"), "Zg==");
  EXPECT_EQ(base64("fo"), "Zm8=");
  EXPECT_EQ(base64("foo"), "Zm9v");
  EXPECT_EQ(base64(std::string("\x83\x5E\xFF\x00", 4)), "g17/AA==");
}

TEST(JsonLineTest, WritesFieldsNestedObjectsAndEscapes) {
  JsonLine j;
  j.bytes("path", "a\"b\\c\n\t\x01\x7F.jpg")
      .bytes("new_path", "\x83.jpg")  // a lead byte cut short: no UTF-8, no Shift-JIS
      .number("width", -1)
      .null("height")
      .begin_object("fault")
      .text("reason", "truncated")
      .number("offset", 4294967296)
      .end_object()
      .text("verdict", "BAD");
  EXPECT_EQ(j.finish(),
            "{\"path\":\"a\\\"b\\\\c\\n\\t\\u0001\\u007f.jpg\",\"new_path_bytes\":\"gy5qcGc=\","
            "\"width\":-1,\"height\":null,\"fault\":{\"reason\":\"truncated\",\"offset\":"
            "4294967296},\"verdict\":\"BAD\"}\n");
  j.clear();
  EXPECT_EQ(j.finish(), "{}\n");
}

// A message: the program's Shift-JIS text as UTF-8 and a name's bytes, the
// line end dropped; a name that is not UTF-8 makes the whole message bytes.
// The C1 controls of UTF-8 text are escaped as the C0 ones are.
TEST(JsonLineTest, WritesMessagesAndEscapesC1Controls) {
  JsonLine j;
  j.message("message", Report().text("\x83\x74\x83\x40\x83\x43\x83\x8B ").bytes("a.png").text("\n"))
      .message("other", Report().bytes("\x83.png").text(": gone\n"))
      .text("path", "c1\xC2\x85\xC2\x9F\xC2\xA0.png");
  EXPECT_EQ(j.finish(),
            "{\"message\":\"\xE3\x83\x95\xE3\x82\xA1\xE3\x82\xA4\xE3\x83\xAB a.png\","
            "\"other_bytes\":\"gy5wbmc6IGdvbmU=\",\"path\":\"c1\\u0085\\u009f\xC2\xA0.png\"}\n");
}
