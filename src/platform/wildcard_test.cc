/*
 * Checks platform::wildcard_match against a table of pattern and name pairs: case is ignored, "?"
 * takes exactly one character, "*" any run including none, a dot is literal, and an empty pattern
 * matches only an empty name.
 */
#include <gtest/gtest.h>

#include "platform/platform.h"

TEST(Wildcard, MatchesCaseInsensitively) {
  struct Case {
    const char* pattern;
    const char* name;
    bool match;
  } cases[] = {
      {"*", "a.png", true},         {"*.PNG", "a.png", true},   {"*.png", "a.pngx", false},
      {"?.png", "ab.png", false},   {"a?c", "abc", true},       {"*b*", "abc", true},
      {"*.*", "README", false},     {"IMG_*.JPG", "img_0001.jpg", true},
      {"a*b*c", "aXbYbZc", true},   {"", "", true},             {"a", "", false},
  };
  // Each failing case prints its pattern and name, so the table row is found at once.
  for (const Case& c : cases)
    EXPECT_EQ(platform::wildcard_match(c.pattern, c.name), c.match) << c.pattern << " " << c.name;
  // Many stars against a long name end quickly.
  EXPECT_FALSE(platform::wildcard_match(std::string(50, '*') + "b", std::string(5000, 'a')));
}
