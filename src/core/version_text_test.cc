#include "core/version_text.h"

#include <gtest/gtest.h>

#include <string>

#include "core/version.h"

namespace {

// The revision line stands first when the build knew the revision, and not
// at all otherwise; the copyright and licence lines always follow.
TEST(VersionDetails, RevisionLineOnlyWhenKnown) {
  const std::string tail = std::string(COPYRIGHT) +
                           "\nMIT License: free to use, copy, change and pass on; no warranty.\n";
  EXPECT_EQ(version_details("0123456789ab"), "Source revision 0123456789ab\n" + tail);
  EXPECT_EQ(version_details("0123456789ab-modified"),
            "Source revision 0123456789ab-modified\n" + tail);
  EXPECT_EQ(version_details(""), tail);
  EXPECT_EQ(std::string(COPYRIGHT).rfind("Copyright (c) ", 0), 0u) << COPYRIGHT;
}

}  // namespace
