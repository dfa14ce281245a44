/*
 * Tests probe_mag on files built from a lead, a machine code, a comment, the 0x1A byte, a 32-byte
 * picture header and some picture data. The tests cover variant labels, screen-mode and flag
 * labels, and how machine code and comment bytes are copied. They also cover silent filling in
 * other modes, inputs that are declined, and files that end early or whose edges give no picture.
 * Tests whose expected text contains screen-mode labels convert it with sjis and are skipped
 * without a CP932 converter.
 */
#include "formats/mag.h"

#include <gtest/gtest.h>

#include "formats/probe_test_util.h"

namespace {

// Needed wherever the expected line holds sjis() text; the tests that compare no labels run
// without it.
#define REQUIRE_CP932() \
  if (!have_cp932()) GTEST_SKIP() << "no CP932 converter in this C library"

// The 32-byte picture header.
std::string header(unsigned mode, uint32_t x0, uint32_t y0, uint32_t x1, uint32_t y1) {
  std::string h = {'\0', '\0', '\0', static_cast<char>(mode)};
  h += le16s(x0) + le16s(y0) + le16s(x1) + le16s(y1);
  h.resize(32, '\x11');
  return h;
}

// Lead bytes (signature, version, type, blank), machine code, comment,
// 0x1A, picture header and some picture data.
std::string mag(const std::string& lead, const std::string& code, const std::string& comment,
                const std::string& head) {
  // An 8-byte lead plus a 4-byte code make the 12 bytes the probe reads before the comment.
  return lead + code + comment + "\x1a" + head + std::string(40, '\0');
}

const std::string SIZE_640 = header(0x00, 0, 0, 639, 399);

}  // namespace

// The version byte '2' gives MAG. '1' gives Type A or B from the next byte, or a plain MAKI label
// for any other byte. '3' gives no label at all, yet the file is still taken and measured.
TEST(Mag, VariantLabelComesFromVersionAndTypeBytes) {
  REQUIRE_CP932();
  struct Case {
    std::string lead, label;
  } cases[] = {
      {"MAKI02  ", "MAG(PC98):\t"},
      {"MAKI01A ", "MAKI Type A (PC98):\t"},
      {"MAKI01B ", "MAKI Type B (PC98):\t"},
      {"MAKI01C ", "MAKI(PC98):\t"},
      {"MAKI03  ", ""},
  };
  for (const Case& c : cases) {
    ProbeRun r = run_probe(probe_mag, mag(c.lead, "PC98", "user  hello", SIZE_640));
    EXPECT_TRUE(r.taken) << c.lead;
    EXPECT_EQ(r.report, "t:\t" + c.label + "Comment: [user  hello]\t" +
                            sjis("400 ラインアナログ 16 色 ") + "640x400pixels\n")
        << c.lead;
    EXPECT_EQ(r.entry.format, Format::Mag);
    EXPECT_EQ(r.entry.status, Verdict::Ok);
    EXPECT_EQ(r.entry.width, 640);
    EXPECT_EQ(r.entry.height, 400);
  }
}

TEST(Mag, ScreenModeAndFlagLabels) {
  REQUIRE_CP932();
  struct Case {
    unsigned mode;
    std::string labels;  // UTF-8
  } cases[] = {
      {0x00, "400 ラインアナログ 16 色 "},
      {0x01, "200 ラインアナログ 16 色 "},
      {0x02, "400 ラインアナログ 8 色 アズペクト比フラグ\t"},
      {0x03, "200 ラインアナログ 8 色 アズペクト比フラグ\t"},
      {0x06, "400 ラインデジタル 8 色 アズペクト比フラグ\t８色フラグ\t"},
      {0x07, "200 ラインデジタル 8 色 アズペクト比フラグ\t８色フラグ\t"},
      {0x85, "200 ライン固定 256 色 ８色フラグ\t256色フラグ\t"},
      {0x80, "不明なスクリーンモード 256色フラグ\t"},
      {0x08, "不明なスクリーンモード 固定パレットフラグ\t"},
      {0x71, "不明なスクリーンモード "},
      {0xFF,
       "不明なスクリーンモード アズペクト比フラグ\t８色フラグ\t固定パレットフラグ\t256色フラグ\t"},
  };
  for (const Case& c : cases) {
    // Edges 8..15 and 2..5 give 8x4. The labels follow the mode's own label in table order, and
    // 0x71 sets none of the flag bits 0x02, 0x04, 0x08 and 0x80.
    ProbeRun r = run_probe(probe_mag, mag("MAKI02  ", "PC98", "", header(c.mode, 8, 2, 15, 5)));
    EXPECT_EQ(r.report, "t:\tMAG(PC98):\tComment: []\t" + sjis(c.labels) + "8x4pixels\n") << c.mode;
    EXPECT_EQ(r.entry.status, Verdict::Ok) << c.mode;
  }
}

TEST(Mag, MachineCodeStopsAtZeroAndCommentBytesPassThrough) {
  REQUIRE_CP932();
  // A zero byte, a printf-like "%s" and a tab are copied into the line unchanged, which shows the
  // comment bytes are written raw rather than formatted.
  std::string comment = std::string("name\0\x83\x54 %s\t", 10);
  // The machine code stops at its zero byte, so only "98" appears in the label.
  ProbeRun r = run_probe(probe_mag, mag("MAKI02  ", std::string("98\0X", 4), comment, SIZE_640));
  EXPECT_EQ(r.report, "t:\tMAG(98):\tComment: [" + comment + "]\t" +
                          sjis("400 ラインアナログ 16 色 ") + "640x400pixels\n");
}

TEST(Mag, OtherModesPrintNothingAndFillTheSameEntry) {
  for (Mode mode : {Mode::Rename, Mode::Html}) {
    ProbeRun r =
        run_probe(probe_mag, mag("MAKI01A ", "X68K", "c", header(0, 0, 0, 255, 211)), mode);
    EXPECT_TRUE(r.taken);
    EXPECT_EQ(r.report, "");
    EXPECT_EQ(r.entry.format, Format::Mag);
    EXPECT_EQ(r.entry.status, Verdict::Ok);
    EXPECT_EQ(r.entry.width, 256);
    EXPECT_EQ(r.entry.height, 212);
  }
}

TEST(Mag, NotRecognisedWithoutSignatureOrLead) {
  // In order: empty, signature alone, 11 of the 12 lead bytes, a lowercase signature, 3 bytes.
  for (const std::string& bytes :
       {std::string(""), std::string("MAKI"), std::string("MAKI02  PC9"),
        std::string("maki02  PC98\x1a") + SIZE_640, std::string("MAK")}) {
    ProbeRun r = run_probe(probe_mag, bytes);
    EXPECT_FALSE(r.taken) << bytes;
    EXPECT_EQ(r.report, "");
  }
}

// A file that ends in its comment or in its picture header: the comment
// as far as it goes, then BAD; no size.
TEST(Mag, FileEndingBeforeItsHeaderIsBad) {
  // Without 0x1A the fault sits at the file size: 12 and 35. With "ab", 0x1A is byte 14, so the
  // header is due at 15. That is the offset whether the header is missing or one byte short.
  struct Case {
    std::string bytes, comment;
    Fault fault;
    size_t offset;
  } cases[] = {
      // Without the end of the comment the fault is met at the end of the file.
      {"MAKI02  PC98", "", Fault::NoEndMarker, 12},
      {"MAKI02  PC98user comment to the end", "user comment to the end", Fault::NoEndMarker, 35},
      // The picture header cut short, after the 0x1A byte.
      {"MAKI02  PC98ab\x1a", "ab", Fault::Truncated, 15},
      {"MAKI02  PC98ab\x1a" + SIZE_640.substr(0, 31), "ab", Fault::Truncated, 15},
  };
  for (const Case& c : cases) {
    // Info prints the comment and BAD but no size; Rename prints nothing, yet records the same
    // fault.
    for (Mode mode : {Mode::Info, Mode::Rename}) {
      ProbeRun r = run_probe(probe_mag, c.bytes, mode);
      EXPECT_TRUE(r.taken);
      EXPECT_EQ(r.report,
                mode == Mode::Info ? "t:\tMAG(PC98):\tComment: [" + c.comment + "]\tBAD\n" : "");
      EXPECT_EQ(r.entry.format, Format::Mag);
      EXPECT_EQ(r.entry.status, Verdict::Bad);
      EXPECT_EQ(r.entry.fault, c.fault) << c.bytes;
      EXPECT_EQ(r.entry.fault_offset, c.offset) << c.bytes;
      EXPECT_EQ(r.entry.width, 0);
      EXPECT_EQ(r.entry.height, 0);
    }
  }
  // The header exactly at the end of the file is enough.
  ProbeRun r = run_probe(probe_mag, "MAKI02  PC98\x1a" + SIZE_640);
  EXPECT_EQ(r.entry.status, Verdict::Ok);
  EXPECT_EQ(r.entry.width, 640);
}

TEST(Mag, EdgesThatEndBeforeTheyBeginAreDamaged) {
  REQUIRE_CP932();
  // x1 - x0 + 1 = 5 - 10 + 1 = -4 is rejected, so the width stays 0, while the height 65535 - 0 +
  // 1 = 65536 is kept. The edges sit 4 bytes into a header that starts after 12 lead bytes and the
  // 0x1A byte.
  ProbeRun r = run_probe(probe_mag, mag("MAKI02  ", "PC98", "", header(0, 10, 0, 5, 65535)));
  EXPECT_EQ(r.report, "t:\tMAG(PC98):\tComment: []\t" + sjis("400 ラインアナログ 16 色 ") +
                          "0x65536pixels\n");
  EXPECT_EQ(r.entry.status, Verdict::Bad);
  EXPECT_EQ(r.entry.fault, Fault::BadDimensions);
  EXPECT_EQ(r.entry.fault_offset, 12u + 1u + 4u);  // the edges in the picture header
  EXPECT_EQ(r.entry.width, 0u);                    // no size
  EXPECT_EQ(r.entry.height, 65536u);
}
