#include "formats/tiff.h"

#include <gtest/gtest.h>

#include <functional>

#include "formats/camera_test_util.h"

namespace {

// A sound RGB picture: 40x30, 8,8,8 bits, PackBits, a long and a short
// Make/Model text and an Artist that is not ASCII.
std::string rgb_tiff(bool big) {
  TiffBuilder t(big);
  t.add_short(256, 40).add_long(257, 30).add_short(277, 3);
  t.add(258, 3, 3, t.u16(8) + t.u16(8) + t.u16(8));
  t.add_short(259, 32773).add_short(262, 2);
  t.add_ascii(271, "Canon").add_ascii(272, "ab").add(315, 7, 3, "xyz");
  return t.tiff();
}

TEST(Tiff, SameReportInBothByteOrders) {
  for (bool big : {false, true}) {
    ProbeRun r = run_probe(probe_tiff, rgb_tiff(big));
    ASSERT_TRUE(r.taken);
    EXPECT_EQ(r.report, std::string("t:\t") + (big ? "TIFF(BE):\t" : "TIFF(LE):\t") +
                            "40x30pixels 24bits\tCompression: PackBits\tRGB\t"
                            "Make: [Canon] Model: [ab] \tOK\n");
    EXPECT_EQ(r.entry.format, Format::Tiff);
    EXPECT_EQ(r.entry.width, 40);
    EXPECT_EQ(r.entry.height, 30);
    EXPECT_EQ(r.entry.status, Verdict::Ok);
  }
}

TEST(Tiff, ReportLines) {
  struct Case {
    const char* what;
    std::function<std::string()> bytes;
    const char* report;
    Fault fault = Fault::None;
    uint64_t offset = 0;  // of the fault
  };
  const Case cases[] = {
      {"bilevel without samples and bits: two marks, still OK",
       [] {
         TiffBuilder t(false);
         t.add_short(256, 8).add_short(257, 2).add_short(259, 7).add_short(262, 7);
         return t.tiff();
       },
       "t:\tTIFF(LE):\tBAD\nBAD\n8x2pixels 0bits\tCompression: Unknown\tUnknown\t\tOK\n"},
      {"one BitsPerSample for three samples",
       [] {
         TiffBuilder t(true);
         t.add_short(256, 1).add_short(257, 1).add_short(277, 3).add_short(258, 8);
         t.add_short(259, 1).add_short(262, 1);
         return t.tiff();
       },
       "t:\tTIFF(BE):\tBAD\n1x1pixels 8bits\tCompression: Uncompressed\tBlackIsZero\t\tOK\n"},
      {"SHORT and SSHORT sizes: a negative one is no size",
       [] {
         TiffBuilder t(false);
         t.add_short(256, 40000).add(257, 8, 1, t.u16(40000)).add_short(277, 1);
         t.add_short(258, 16).add_short(259, 5).add_short(262, 8);
         return t.tiff();
       },
       "t:\tTIFF(LE):\t40000x0pixels 16bits\tCompression: LZW\tCIELab\t\tBAD\n",
       Fault::SizeOutOfRange, 8},
      {"empty directory: every required tag marked, no size",
       [] { return std::string("II") + le16s(42) + le32s(8) + le16s(0) + le32s(0); },
       "t:\tTIFF(LE):\tBAD\nBAD\nBAD\nBAD\nBAD\nBAD\n"
       "0x0pixels 0bits\tCompression: Unknown\tWhiteIsZero\t\tBAD\n",
       Fault::SizeOutOfRange, 8},
      // A first directory that the file does not hold whole gives no
      // picture: the line ends in BAD instead of OK.
      {"first directory outside the file",
       [] { return std::string("MM") + be16s(42) + be32s(0xFFFFFFF0u); },
       "t:\tTIFF(BE):\tBAD\nBAD\nBAD\nBAD\nBAD\nBAD\n"
       "0x0pixels 0bits\tCompression: Unknown\tWhiteIsZero\t\tBAD\n",
       Fault::BadOffset, 4},
      {"file ends inside the first directory's entry count",
       [] { return std::string("II") + le16s(42) + le32s(8) + "\x01"; },
       "t:\tTIFF(LE):\tBAD\nBAD\nBAD\nBAD\nBAD\nBAD\n"
       "0x0pixels 0bits\tCompression: Unknown\tWhiteIsZero\t\tBAD\n",
       Fault::Truncated, 8},
      {"empty directory without its next position",
       [] { return std::string("II") + le16s(42) + le32s(8) + le16s(0) + "\0\0\0"; },
       "t:\tTIFF(LE):\tBAD\nBAD\nBAD\nBAD\nBAD\nBAD\n"
       "0x0pixels 0bits\tCompression: Unknown\tWhiteIsZero\t\tBAD\n",
       Fault::Truncated, 10},
      {"directory whose next position is cut by one byte",
       [] {
         TiffBuilder t(true);
         t.add_short(256, 5).add_short(257, 6).add_short(277, 1).add_short(258, 1);
         t.add_short(259, 4).add_short(262, 0);
         std::string dir = t.directory(8);
         return "MM" + be16s(42) + be32s(8) + dir.substr(0, 2 + 12 * 6 + 3);
       },
       "t:\tTIFF(BE):\t5x6pixels 1bits\tCompression: Group 4 Fax\tWhiteIsZero\t\tBAD\n",
       Fault::Truncated, 8 + 2 + 12 * 6},
      {"directory that ends the file",
       [] {
         TiffBuilder t(true);
         t.add_short(256, 5).add_short(257, 6).add_short(277, 1).add_short(258, 1);
         t.add_short(259, 4).add_short(262, 0);
         std::string dir = t.directory(8);
         return "MM" + be16s(42) + be32s(8) + dir.substr(0, 2 + 12 * 6 + 4);
       },
       "t:\tTIFF(BE):\t5x6pixels 1bits\tCompression: Group 4 Fax\tWhiteIsZero\t\tOK\n"},
      {"directory that names itself as the next one",
       [] {
         TiffBuilder t(false);
         t.add_short(256, 5).add_short(257, 6).add_short(277, 1).add_short(258, 1);
         t.add_short(259, 4).add_short(262, 0);
         return std::string("II") + le16s(42) + le32s(8) + t.directory(8, 8);
       },
       "t:\tTIFF(LE):\t5x6pixels 1bits\tCompression: Group 4 Fax\tWhiteIsZero\t\tOK\n"},
      {"values that lie before the directory are read from the file",
       [] {
         TiffBuilder t(true);
         // Make text and BitsPerSample at 8 and 14, the directory at 20.
         std::string head = "MM" + be16s(42) + be32s(20) + std::string("Nikon\0", 6) + be16s(8) +
                            be16s(8) + be16s(8);
         t.add_short(256, 2).add_short(257, 2).add_short(277, 3);
         t.add(258, 3, 3, be32s(14)).add_short(259, 1).add_short(262, 2);
         t.add(271, 2, 6, be32s(8));
         return head + t.directory(20);
       },
       "t:\tTIFF(BE):\t2x2pixels 24bits\tCompression: Uncompressed\tRGB\tMake: [Nikon] \tOK\n"},
      {"values outside the file: text missing, bits 0",
       [] {
         TiffBuilder t(false);
         t.add_short(256, 2).add_short(257, 2).add_short(277, 3);
         t.add(258, 3, 3, le32s(0x7FFFFFF0u)).add_short(259, 1).add_short(262, 2);
         t.add(271, 2, 6, le32s(0xFFFFFFF0u));
         return t.tiff();
       },
       "t:\tTIFF(LE):\t2x2pixels 0bits\tCompression: Uncompressed\tRGB\t\tOK\n"},
      {"text without a zero byte, running to the end of the file",
       [] {
         TiffBuilder t(false);
         t.add_short(256, 2).add_short(257, 2).add_short(277, 1).add_short(258, 8);
         t.add_short(259, 1).add_short(262, 1);
         t.add(271, 2, 100, le32s(8 + 2 + 12 * 7 + 4));
         return t.tiff() + "xyz";
       },
       "t:\tTIFF(LE):\t2x2pixels 8bits\tCompression: Uncompressed\tBlackIsZero\t"
       "Make: [xyz] \tOK\n"},
  };
  for (const Case& c : cases) {
    ProbeRun r = run_probe(probe_tiff, c.bytes());
    ASSERT_TRUE(r.taken) << c.what;
    EXPECT_EQ(r.report, c.report) << c.what;
    EXPECT_EQ(r.entry.status, verdict_of(c.fault)) << c.what;
    EXPECT_EQ(r.entry.fault, c.fault) << c.what;
    EXPECT_EQ(r.entry.fault_offset, c.offset) << c.what;
  }
}

// The entries that are present are still reported, but a directory that
// runs past the end of the file cannot be read: the verdict is BAD.
TEST(Tiff, EntryCountBeyondTheData) {
  // 1000 entries announced, two present and the file ends inside the third.
  TiffBuilder t(false);
  t.add_short(256, 7).add_short(257, 9);
  std::string dir = t.directory(8);
  std::string bytes =
      "II" + le16s(42) + le32s(8) + le16s(1000) + dir.substr(2, 24) + "\x01\x01\x03";
  ProbeRun r = run_probe(probe_tiff, bytes);
  ASSERT_TRUE(r.taken);
  EXPECT_EQ(r.report,
            "t:\tTIFF(LE):\tBAD\nBAD\nBAD\nBAD\n"
            "7x9pixels 0bits\tCompression: Unknown\tWhiteIsZero\t\tBAD\n");
  EXPECT_EQ(r.entry.status, Verdict::Bad);
  EXPECT_EQ(r.entry.fault, Fault::LengthPastEnd);
  EXPECT_EQ(r.entry.fault_offset, 8u);  // the directory's entry count
  EXPECT_EQ(r.entry.width, 7);
}

TEST(Tiff, NotTiff) {
  for (const std::string& bytes :
       {std::string("II") + le16s(43) + le32s(8), std::string("MI") + be16s(42) + be32s(8),
        std::string("II") + le16s(42) + "\x08\x00\x00", std::string()}) {
    ProbeRun r = run_probe(probe_tiff, bytes);
    EXPECT_FALSE(r.taken);
    EXPECT_EQ(r.report, "");
  }
}

TEST(Tiff, OtherModesSetTheEntryWithoutReport) {
  ProbeRun r = run_probe(probe_tiff, rgb_tiff(true), Mode::Html);
  ASSERT_TRUE(r.taken);
  EXPECT_EQ(r.report, "");
  EXPECT_EQ(r.entry.width, 40);
  EXPECT_EQ(r.entry.height, 30);
  EXPECT_EQ(r.entry.status, Verdict::Ok);
}

}  // namespace
