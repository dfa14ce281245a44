#include "rename/number_lock.h"

#include <gtest/gtest.h>

#include <cerrno>

#include "platform/memory_directory.h"

namespace {

using std::chrono::microseconds;

// A wait for a lock another run holds is said once a second has passed,
// once, and goes on until the lock is free. A loaded machine sleeps longer
// than asked: the second is the time that passed, not the sum of pauses.
TEST(NumberLock, AWaitIsSaidOnceAfterASecondAndGoesOn) {
  struct Case {
    int busy_tries;
    int stretch;  // how many times longer than asked each pause lasts
    int said;
  } cases[] = {{0, 1, 0}, {3, 1, 0}, {2000, 1, 1}, {2000, 20, 1}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.busy_tries << " tries, pauses x" << c.stretch);
    platform::testing::MemoryDirectory dir;
    dir.hold_lock_for(c.busy_tries);
    microseconds passed{0};
    microseconds passed_when_said{0};
    int said = 0;
    {
      NumberLock lock(
          dir, "diziv.CNT",
          [&] {
            ++said;
            passed_when_said = passed;
          },
          [&](microseconds pause) {
            passed += pause * c.stretch;
            return pause * c.stretch;
          });
      EXPECT_TRUE(lock.held());
      EXPECT_TRUE(dir.locked());
    }
    EXPECT_FALSE(dir.locked());  // let go at the end of its scope
    EXPECT_EQ(said, c.said);
    if (said > 0) {
      // Said at the first look after the second, one pause late at most.
      EXPECT_GE(passed_when_said, microseconds(1000000));
      EXPECT_LT(passed_when_said, microseconds(1000000 + 2000 * c.stretch));
    }
  }
}

TEST(NumberLock, ALockThatCannotBeHadGivesTheSystemsError) {
  platform::testing::MemoryDirectory dir;
  dir.refuse_lock(ENOLCK);
  NumberLock lock(dir, "diziv.CNT", nullptr, [](microseconds pause) {
    ADD_FAILURE() << "waited";
    return pause;
  });
  EXPECT_FALSE(lock.held());
  EXPECT_EQ(lock.result().error, ENOLCK);
  EXPECT_EQ(lock.result().text, platform::failure(ENOLCK).text);
}

}  // namespace
