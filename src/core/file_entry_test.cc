/*
 * Checks split_name on sample names, including a leading dot (empty base), a trailing dot (empty
 * extension) and no dot.
 */
#include "core/file_entry.h"

#include <gtest/gtest.h>

TEST(FileEntry, SplitsNames) {
  struct Case {
    std::string name, base, extension;
  } cases[] = {
      {"photo.jpeg", "photo", "jpeg"},
      {"a.b.c", "a.b", "c"},
      {"README", "README", ""},
      {".png", "", "png"},
      {"x.", "x", ""},
  };
  for (const Case& c : cases) {
    std::string base, extension;
    split_name(c.name, &base, &extension);
    EXPECT_EQ(base, c.base) << c.name;
    EXPECT_EQ(extension, c.extension) << c.name;
  }
}
