#include "core/fault.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

#include "core/file_entry.h"

namespace {

// The ids are part of the program's machine-readable output: once given,
// an id never changes and never goes to another reason.
TEST(Fault, IdsAreStable) {
  struct Case {
    Fault fault;
    const char* id;
  } cases[] = {
      {Fault::None, "none"},
      {Fault::Truncated, "truncated"},
      {Fault::NoEndMarker, "no-end-marker"},
      {Fault::BadHeader, "bad-header"},
      {Fault::BadSignature, "bad-signature"},
      {Fault::LengthPastEnd, "length-past-end"},
      {Fault::BadOffset, "bad-offset"},
      {Fault::BadOrder, "bad-order"},
      {Fault::BadCrc, "bad-crc"},
      {Fault::UnknownOpcode, "unknown-opcode"},
      {Fault::SizeOutOfRange, "size-out-of-range"},
      {Fault::TrailingData, "trailing-data"},
      {Fault::UnknownBlock, "unknown-block"},
      {Fault::BadValue, "bad-value"},
      {Fault::BadDimensions, "bad-dimensions"},
      {Fault::BadMarker, "bad-marker"},
      {Fault::LimitExceeded, "limit-exceeded"},
  };
  std::set<std::string> seen;
  for (const Case& c : cases) {
    EXPECT_EQ(fault_id(c.fault), c.id);
    EXPECT_TRUE(seen.insert(c.id).second) << c.id;
  }
}

// The first fault a reader meets is the one it keeps.
TEST(Fault, FirstFaultWins) {
  PictureFacts facts;
  facts.pass();
  facts.fail(Fault::BadOrder, 8);
  facts.fail(Fault::NoEndMarker, 100);
  EXPECT_EQ(facts.status, Verdict::Bad);
  EXPECT_EQ(facts.fault, Fault::BadOrder);
  EXPECT_EQ(facts.fault_offset, 8u);
}

}  // namespace
