/*
 * Checks SJIS_CHARACTERS against the C library's code page 932 converter when there is one, and
 * checks compiled shift_jis texts and sjis_to_utf8 in both directions.
 */
#include "core/sjis_text.h"

#include <gtest/gtest.h>

#include "platform/testing.h"

namespace {

using platform::testing::have_cp932;
using platform::testing::sjis;

// Two- and three-byte UTF-8 forms only, since the table has no ASCII entries.
std::string utf8_of(uint32_t cp) {
  std::string s;
  if (cp < 0x800) {
    s += static_cast<char>(0xC0 | (cp >> 6));
  } else {
    s += static_cast<char>(0xE0 | (cp >> 12));
    s += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
  }
  s += static_cast<char>(0x80 | (cp & 0x3F));
  return s;
}

TEST(SjisText, TableAgreesWithCodePage932) {
  if (!have_cp932()) GTEST_SKIP() << "the C library has no code page 932 converter";
  uint16_t previous = 0;
  for (const SjisCharacter& c : SJIS_CHARACTERS) {
    std::string bytes = {static_cast<char>(c.sjis >> 8), static_cast<char>(c.sjis & 0xFF)};
    EXPECT_EQ(sjis(utf8_of(c.code_point)), bytes) << std::hex << c.code_point;
    EXPECT_EQ(sjis_to_utf8(bytes), utf8_of(c.code_point));
    // Requiring a strict increase also rules out a Shift-JIS value listed twice.
    EXPECT_LT(previous, c.sjis);  // sorted, for the lookup
    previous = c.sjis;
  }
}

TEST(SjisText, TextsInBothEncodings) {
  struct Case {
    std::string_view sjis_bytes;
    const char* utf8;
  } cases[] = {
      {shift_jis<"不明なオプション．\n">, "不明なオプション．\n"},
      {shift_jis<":\t 画像ファイルではありません．\n">, ":\t 画像ファイルではありません．\n"},
      {shift_jis<" は既に存在しています．\n">, " は既に存在しています．\n"},
  };
  for (const Case& c : cases) {
    if (have_cp932()) {
      EXPECT_EQ(c.sjis_bytes, sjis(c.utf8));
    }
    EXPECT_EQ(sjis_to_utf8(c.sjis_bytes), c.utf8);
  }
  // The compiled bytes of one text, spelled out.
  EXPECT_EQ(shift_jis<"不明なオプション．\n">,
            "\x95\x73\x96\xbe\x82\xc8\x83\x49\x83\x76\x83\x56\x83\x87\x83\x93\x81\x44\n");
  // Bytes outside the table pass unchanged.
  EXPECT_EQ(sjis_to_utf8("a\x88\x9f"
                         "b\x95"),
            "a\x88\x9f"
            "b\x95");
}

}  // namespace
