/*
 * Checks that Report's own formatting matches snprintf for the conversions it writes itself and
 * for two that it hands to vsnprintf, and that adjacent pieces of one kind merge.
 */
#include "core/report.h"

#include <gtest/gtest.h>

#include <climits>
#include <cstdio>
#include <string>

namespace {

// textf writes integers and strings itself: each case as snprintf writes it.
TEST(Report, FormatsAsPrintfDoes) {
  auto printed = [](const char* format, auto... args) {
    char buf[256];
    std::snprintf(buf, sizeof buf, format, args...);
    return std::string(buf);
  };
  auto formatted = [](const char* format, auto... args) {
    Report r;
    // A bytes piece comes first, so the formatted text must come out as exactly one more piece,
    // piece 1.
    r.bytes("name").textf(format, args...);
    EXPECT_EQ(r.piece_count(), 2u);
    return std::string(r.piece(1).data);
  };
  for (int v : {0, 7, -7, 42, -123, 99999, INT_MAX, INT_MIN}) {
    for (const char* format :
         {"%d", "%02d", "%04d", "%5d", "%dx%dpixels", "%02x", "%04x", "%08x", "(%d%%)"}) {
      // Each format is passed v twice; a format with one conversion leaves the second unread.
      EXPECT_EQ(formatted(format, v, v), printed(format, v, v)) << format << " " << v;
    }
  }
  for (unsigned v : {0u, 255u, 65535u, UINT_MAX}) {
    EXPECT_EQ(formatted("%ux%upixels", v, v), printed("%ux%upixels", v, v));
  }
  for (long v : {0L, -1L, LONG_MAX, LONG_MIN}) {
    EXPECT_EQ(formatted("%ldx%ldpixels", v, v), printed("%ldx%ldpixels", v, v));
  }
  for (long long v : {0LL, -5LL, LLONG_MAX, LLONG_MIN}) {
    EXPECT_EQ(formatted("%lldframes", v), printed("%lldframes", v));
  }
  EXPECT_EQ(formatted("[%s] %d", "label", 3), "[label] 3");
  // Conversions it leaves to vsnprintf.
  EXPECT_EQ(formatted("%.2f%%", 12.345), printed("%.2f%%", 12.345));
  // vtextf does not parse the '-' flag, so this case goes through vsnprintf.
  EXPECT_EQ(formatted("%-4d|", 5), printed("%-4d|", 5));
}

TEST(Report, JoinsPiecesOfOneKind) {
  Report r;
  // The empty text adds no piece. ":\t" and the formatted text merge, and so do "x" and "y".
  r.bytes("a.png").text(":\t").textf("%dx%d", 1, 2).text("").bytes("x").bytes("y");
  ASSERT_EQ(r.piece_count(), 3u);
  EXPECT_EQ(r.piece(0).data, "a.png");
  EXPECT_EQ(r.piece(1).data, ":\t1x2");
  EXPECT_EQ(r.piece(1).kind, PieceKind::Text);
  EXPECT_EQ(r.piece(2).data, "xy");
  EXPECT_EQ(r.joined(), "a.png:\t1x2xy");
}

}  // namespace
