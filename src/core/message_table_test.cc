#include "core/message_table.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

// The printf conversions of a text, in order, each as written ("%lld",
// "%-5s", "%%"), the bytes of double-byte Shift-JIS characters passed over.
std::vector<std::string> conversions(std::string_view text) {
  std::vector<std::string> found;
  for (size_t i = 0; i < text.size();) {
    if (text[i] != '%') {
      i += message_char_length(text, i);
      continue;
    }
    size_t end = i + 1;
    while (end < text.size() &&
           std::string_view("-+ #0123456789.*hlzjtL").find(text[end]) != std::string_view::npos)
      ++end;
    if (end < text.size()) ++end;  // the conversion's letter
    found.emplace_back(text.substr(i, end - i));
    i = end;
  }
  return found;
}

// The marks of a text, sorted: their order may differ between languages.
std::vector<std::string> marks(std::string_view text) {
  std::vector<std::string> found;
  for (MarkAt m = find_mark(text); m.at != std::string_view::npos;
       m = find_mark(text, m.at + m.size))
    found.emplace_back(text.substr(m.at, m.size));
  std::sort(found.begin(), found.end());
  return found;
}

TEST(MessageTable, BothTextsOfEveryRowTakeTheSameConversionsAndMarks) {
  for (const MessageRow& row : MESSAGE_TABLE) {
    SCOPED_TRACE("row " + std::to_string(static_cast<int>(row.id)) + ": " +
                 std::string(row.english));
    EXPECT_EQ(conversions(row.japanese), conversions(row.english));
    EXPECT_EQ(marks(row.japanese), marks(row.english));
    // English is ASCII: a terminal of any encoding shows it.
    EXPECT_TRUE(std::all_of(row.english.begin(), row.english.end(),
                            [](char c) { return static_cast<unsigned char>(c) < 0x80; }));
  }
}

TEST(MessageTable, ConversionsAndMarksAreFoundAsPrintfAndTheMarkersReadThem) {
  struct Case {
    std::string_view text;
    std::vector<std::string> conversions, marks;
  } cases[] = {
      {"{name} not written; pictures: %lld\n", {"%lld"}, {"{name}"}},
      {"%d of %-5s, 100%%", {"%d", "%-5s", "%%"}, {}},
      {"[{name}] the new name [{new name}] {why}\n", {}, {"{name}", "{new name}", "{why}"}},
      // Second bytes of Shift-JIS characters that read as "}" and "{" in
      // ASCII: マ is 83 7D and 本 is 96 7B.
      {shift_jis<"マ{name}本 %u">, {"%u"}, {"{name}"}},
      {shift_jis<"本name}">, {}, {}},
      {"an open { never closed", {}, {}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(conversions(c.text), c.conversions) << c.text;
    EXPECT_EQ(marks(c.text), c.marks) << c.text;
  }
}

TEST(MessageTable, TextsAreFoundByIdInEitherLanguage) {
  EXPECT_EQ(message_text(Language::Japanese, MessageId::UnknownOption),
            "\x95\x73\x96\xbe\x82\xc8\x83\x49\x83\x76\x83\x56\x83\x87\x83\x93\x81\x44\n");
  EXPECT_EQ(message_text(Language::English, MessageId::UnknownOption), "unknown option.\n");
  EXPECT_EQ(message_text(Language::English, MessageId::DirectivePercent), "a percent sign");
}

}  // namespace
