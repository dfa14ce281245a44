#include <gtest/gtest.h>

#include "formats/probe_test_util.h"

TEST(Png, Placeholder) {
  ProbeRun r = run_probe(probe_png, "not a png");
  EXPECT_FALSE(r.taken);
}
