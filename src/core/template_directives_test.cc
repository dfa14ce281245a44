#include "core/template_directives.h"

#include <gtest/gtest.h>

#include <fstream>
#include <set>
#include <string>

namespace {

// The directive letters --help shows; '0' stands for "%4n" and its kind.
std::set<char> shown_letters() {
  std::set<char> letters;
  for (const Directive& d : DIRECTIVES)
    if (d.help) letters.insert(d.letter);
  return letters;
}

// The directives that README.md's template table names in its directive
// columns (the first and the third), "%3n" and its kind as '0'.
std::set<char> readme_letters(std::istream& readme) {
  std::set<char> letters;
  bool in_table = false;
  for (std::string line; std::getline(readme, line);) {
    if (line.starts_with("| Directive |")) {
      in_table = true;
      continue;
    }
    if (!in_table) continue;
    if (!line.starts_with("|")) break;
    int column = 0;
    for (size_t i = 0; i < line.size(); ++i) {
      if (line[i] == '|') {
        ++column;
        continue;
      }
      if (column % 2 == 1 && line[i] == '`' && i + 2 < line.size() && line[i + 1] == '%') {
        letters.insert(find_directive(line[i + 2]) ? find_directive(line[i + 2])->letter
                                                   : line[i + 2]);
      }
    }
  }
  return letters;
}

TEST(TemplateDirectives, TheReadmeTableNamesTheDirectivesThatHelpShows) {
  std::ifstream readme(SOURCE_DIR "/README.md");
  ASSERT_TRUE(readme) << SOURCE_DIR "/README.md";
  EXPECT_EQ(readme_letters(readme), shown_letters());
}

TEST(TemplateDirectives, EveryDigitFindsTheCounterWidthRow) {
  for (char c = '0'; c <= '9'; ++c) {
    ASSERT_NE(find_directive(c), nullptr) << c;
    EXPECT_EQ(find_directive(c)->gives, Gives::CounterOfDigits) << c;
  }
  // Characters without a row stand for themselves.
  EXPECT_EQ(find_directive('E'), nullptr);
  EXPECT_EQ(find_directive('\0'), nullptr);
}

}  // namespace
