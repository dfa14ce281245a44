#include "rename/number_lock.h"

#include <gtest/gtest.h>

#include <cerrno>

#include "platform/memory_directory.h"

namespace {

using std::chrono::microseconds;

// A wait for a lock another run holds is said once it has passed one
// second, once, and goes on until the lock is free.
TEST(NumberLock, AWaitIsSaidOnceAfterASecondAndGoesOn) {
  struct Case {
    int busy_tries;
    int said;
  } cases[] = {{0, 0}, {3, 0}, {2000, 1}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.busy_tries);
    platform::testing::MemoryDirectory dir;
    dir.hold_lock_for(c.busy_tries);
    microseconds slept{0};
    microseconds slept_when_said{0};
    int said = 0;
    {
      NumberLock lock(
          dir, "diziv.CNT",
          [&] {
            ++said;
            slept_when_said = slept;
          },
          [&](microseconds pause) { slept += pause; });
      EXPECT_TRUE(lock.held());
      EXPECT_TRUE(dir.locked());
    }
    EXPECT_FALSE(dir.locked());  // let go at the end of its scope
    EXPECT_EQ(said, c.said);
    if (said > 0) {
      EXPECT_GE(slept_when_said, microseconds(1000000));
      EXPECT_LT(slept_when_said, microseconds(1010000));
    }
  }
}

TEST(NumberLock, ALockThatCannotBeHadGivesTheSystemsError) {
  platform::testing::MemoryDirectory dir;
  dir.refuse_lock(ENOLCK);
  NumberLock lock(dir, "diziv.CNT", nullptr, [](microseconds) { FAIL() << "waited"; });
  EXPECT_FALSE(lock.held());
  EXPECT_EQ(lock.result().error, ENOLCK);
  EXPECT_EQ(lock.result().text, platform::failure(ENOLCK).text);
}

}  // namespace
