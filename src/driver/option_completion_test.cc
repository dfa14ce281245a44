// The bash completion (packaging/bash-completion/zarizo) offers exactly the
// options of the program's option table: an option added to the table and
// not to the completion, or one left in the completion after it went,
// fails here.
#include <gtest/gtest.h>

#include <fstream>
#include <set>
#include <sstream>
#include <string>

#include "driver/command_line.h"

namespace {

// The words of the completion's option list, "compgen -W '...'".
std::set<std::string> completion_words() {
  std::ifstream in(SOURCE_DIR "/packaging/bash-completion/zarizo");
  std::ostringstream text;
  text << in.rdbuf();
  const std::string script = text.str();
  static constexpr std::string_view MARK = "compgen -W '";
  const size_t start = script.find(MARK);
  if (start == std::string::npos) return {};
  const size_t end = script.find('\'', start + MARK.size());
  std::istringstream words(script.substr(start + MARK.size(), end - start - MARK.size()));
  std::set<std::string> set;
  for (std::string word; words >> word;) set.insert(word);
  return set;
}

TEST(OptionCompletion, OffersTheOptionTable) {
  std::set<std::string> expected;
  for (const OptionRow& row : option_table()) {
    if (row.letter != '\0') {
      const std::string word = {'-', row.letter};
      expected.insert(word);
      // The levels the manual names for a value in the same word.
      if (row.value == OptionValue::Tail && row.letter == 'D') {
        expected.insert(word + "1");
        expected.insert(word + "2");
      }
    }
    if (!row.name.empty()) expected.insert("--" + std::string(row.name));
  }
  EXPECT_EQ(completion_words(), expected);
}

}  // namespace
