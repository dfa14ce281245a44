/*
 * Builds TIFF and BigTIFF files in memory and runs probe_tiff on them, comparing the whole report
 * line, the verdict, the fault and its offset. TiffBuilder writes classic directories (its bool
 * picks the big-endian byte order, as the labels show); BigEntry, big_directory and bigtiff write
 * BigTIFF ones by hand; placed puts directories at chosen positions so that chains, SubIFDs and
 * loops can be formed. Each missing required tag adds a "BAD\n" mark before the size, while the
 * final OK or BAD is the verdict alone.
 */
#include "formats/tiff.h"

#include <gtest/gtest.h>

#include <functional>

#include "formats/camera_test_util.h"

namespace {

// A sound RGB picture: 40x30, 8,8,8 bits, PackBits, a long and a short
// Make/Model text and an Artist that is not ASCII.
std::string rgb_tiff(bool big) {
  TiffBuilder t(big);
  // Width is a SHORT and height a LONG; both are read as numbers. 277 gives three samples.
  t.add_short(256, 40).add_long(257, 30).add_short(277, 3);
  // Three SHORT BitsPerSample values of 8 sum to the 24 bits reported.
  t.add(258, 3, 3, t.u16(8) + t.u16(8) + t.u16(8));
  t.add_short(259, 32773).add_short(262, 2);
  // "ab" fits inside the entry's value field; Artist (315) has type 7 rather than ASCII, so it
  // does not appear in the report.
  t.add_ascii(271, "Canon").add_ascii(272, "ab").add(315, 7, 3, "xyz");
  return t.tiff();
}

TEST(Tiff, SameReportInBothByteOrders) {
  for (bool big : {false, true}) {
    ProbeRun r = run_probe(probe_tiff, rgb_tiff(big));
    ASSERT_TRUE(r.taken);
    // Only the label changes with byte order; the values and the layout are the same.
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
         // Without 277 and 258 there are two marks; the count check passes because bits_count and
         // samples are both 0. Compression 7 and photometric 7 have no names, so both print
         // Unknown.
         TiffBuilder t(false);
         t.add_short(256, 8).add_short(257, 2).add_short(259, 7).add_short(262, 7);
         return t.tiff();
       },
       "t:\tTIFF(LE):\tBAD\nBAD\n8x2pixels 0bits\tCompression: Unknown\tUnknown\t\tOK\n"},
      {"one BitsPerSample for three samples",
       [] {
         TiffBuilder t(true);
         // One BitsPerSample value against three samples gives one mark; with a count of 1 the
         // single value, 8, is the bits per pixel, not 3 × 8.
         t.add_short(256, 1).add_short(257, 1).add_short(277, 3).add_short(258, 8);
         t.add_short(259, 1).add_short(262, 1);
         return t.tiff();
       },
       "t:\tTIFF(BE):\tBAD\n1x1pixels 8bits\tCompression: Uncompressed\tBlackIsZero\t\tOK\n"},
      {"SHORT and SSHORT sizes: a negative one is no size",
       [] {
         TiffBuilder t(false);
         // Height has type 8 (SShort): 40000 read as signed 16 bits is −25536, so there is no
         // size; the line still shows width 40000 and height 0, and the fault points at the
         // directory at 8.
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
         // Count (2), six 12-byte entries, then 3 of the 4 next-position bytes: that field starts
         // at 8 + 2 + 72 = 82 and is cut. The empty directory before it fails the same way at 8 +
         // 2 = 10.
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
         // All 4 next-position bytes are present, so the directory is whole and the verdict is OK,
         // though the file ends there.
         return "MM" + be16s(42) + be32s(8) + dir.substr(0, 2 + 12 * 6 + 4);
       },
       "t:\tTIFF(BE):\t5x6pixels 1bits\tCompression: Group 4 Fax\tWhiteIsZero\t\tOK\n"},
      {"directory that names itself as the next one",
       [] {
         TiffBuilder t(false);
         t.add_short(256, 5).add_short(257, 6).add_short(277, 1).add_short(258, 1);
         t.add_short(259, 4).add_short(262, 0);
         // The next position is 8, the directory itself; the chain walk stops at a position
         // already met instead of looping.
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
         // Three SHORTs take 6 bytes, more than the 4-byte value field, so the field holds
         // position 14, where the three 8s lie; the six-byte Make likewise points at 8.
         t.add(258, 3, 3, be32s(14)).add_short(259, 1).add_short(262, 2);
         t.add(271, 2, 6, be32s(8));
         return head + t.directory(20);
       },
       "t:\tTIFF(BE):\t2x2pixels 24bits\tCompression: Uncompressed\tRGB\tMake: [Nikon] \tOK\n"},
      {"values outside the file: text missing, bits 0",
       [] {
         TiffBuilder t(false);
         t.add_short(256, 2).add_short(257, 2).add_short(277, 3);
         // Both positions lie far past the end: the first BitsPerSample read fails, so the sum
         // stays 0, and Make is dropped. The directory itself is whole, so the verdict stays OK.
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
         // The directory at 8 takes 2 + 7 × 12 + 4 = 90 bytes, so position 98 is just past it,
         // where "xyz" is appended; the count of 100 runs past the file and the text stops at its
         // end.
         t.add(271, 2, 100, le32s(8 + 2 + 12 * 7 + 4));
         return t.tiff() + "xyz";
       },
       "t:\tTIFF(LE):\t2x2pixels 8bits\tCompression: Uncompressed\tBlackIsZero\t"
       "Make: [xyz] \tOK\n"},
  };
  // A case without a fault expects an OK verdict and offset 0.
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
  // substr(2, 24) drops the builder's own count and keeps two 12-byte entries; three bytes of a
  // third entry follow. 27 bytes against 1000 × 12 gives LengthPastEnd at the count, at 8.
  std::string bytes =
      "II" + le16s(42) + le32s(8) + le16s(1000) + dir.substr(2, 24) + "\x01\x01\x03";
  ProbeRun r = run_probe(probe_tiff, bytes);
  ASSERT_TRUE(r.taken);
  // Width and height come from the entries present; samples, bits, compression and photometric are
  // marked missing.
  EXPECT_EQ(r.report,
            "t:\tTIFF(LE):\tBAD\nBAD\nBAD\nBAD\n"
            "7x9pixels 0bits\tCompression: Unknown\tWhiteIsZero\t\tBAD\n");
  EXPECT_EQ(r.entry.status, Verdict::Bad);
  EXPECT_EQ(r.entry.fault, Fault::LengthPastEnd);
  EXPECT_EQ(r.entry.fault_offset, 8u);  // the directory's entry count
  EXPECT_EQ(r.entry.width, 7);
}

TEST(Tiff, NotTiff) {
  // Magic 44, the unknown mark "MI", a 7-byte file shorter than the 8-byte header, and an empty
  // file: none is taken and nothing is written.
  for (const std::string& bytes :
       {std::string("II") + le16s(44) + le32s(8), std::string("MI") + be16s(42) + be32s(8),
        std::string("II") + le16s(42) + "\x08\x00\x00", std::string()}) {
    ProbeRun r = run_probe(probe_tiff, bytes);
    EXPECT_FALSE(r.taken);
    EXPECT_EQ(r.report, "");
  }
}

// BigTIFF: a header of 16 bytes, then directories with 8-byte counts and
// 20-byte entries whose values (up to 8 bytes) are given in file order.
struct BigEntry {
  uint16_t tag;
  uint16_t type;
  uint64_t count;
  std::string value;
};
// Writes 64 bits as two 32-bit halves in the chosen byte order: high half first for big-endian,
// low half first for little-endian.
std::string u64s(bool big, uint64_t v) {
  return big ? be32s(static_cast<uint32_t>(v >> 32)) + be32s(static_cast<uint32_t>(v))
             : le32s(static_cast<uint32_t>(v)) + le32s(static_cast<uint32_t>(v >> 32));
}
// Writes an 8-byte count, 20-byte entries (tag, type, 8-byte count, value padded to 8 bytes with
// zeros) and an 8-byte next position; each value must hold at most 8 bytes.
std::string big_directory(bool big, const std::vector<BigEntry>& entries, uint64_t next = 0) {
  TiffBuilder t(big);
  std::string d = u64s(big, entries.size());
  for (const BigEntry& e : entries) {
    d += t.u16(e.tag) + t.u16(e.type) + u64s(big, e.count) + e.value +
         std::string(8 - e.value.size(), '\0');
  }
  return d + u64s(big, next);
}
std::string bigtiff(bool big, const std::string& directory) {
  TiffBuilder t(big);
  // Mark, magic 43, offset size 8, a zero and the first directory at 16: a 16-byte header with the
  // directory right after it.
  return t.mark() + t.u16(43) + t.u16(8) + t.u16(0) + u64s(big, 16) + directory;
}
std::vector<BigEntry> big_rgb(bool big) {
  TiffBuilder t(big);
  // 257 uses type 16 (LONG8), a BigTIFF type; the 6-byte Make fits in the 8-byte value field, so
  // no position is needed.
  return {{256, 3, 1, t.u16(40)},
          {257, 16, 1, u64s(big, 30)},  // LONG8
          {258, 3, 3, t.u16(8) + t.u16(8) + t.u16(8)},
          {259, 3, 1, t.u16(1)},
          {262, 3, 1, t.u16(2)},
          {271, 2, 6, std::string("Canon\0", 6)},
          {277, 3, 1, t.u16(3)}};
}

TEST(BigTiff, SameReportInBothByteOrders) {
  for (bool big : {false, true}) {
    ProbeRun r = run_probe(probe_tiff, bigtiff(big, big_directory(big, big_rgb(big))));
    ASSERT_TRUE(r.taken);
    EXPECT_EQ(r.report, std::string("t:\t") + (big ? "BigTIFF(BE):\t" : "BigTIFF(LE):\t") +
                            "40x30pixels 24bits\tCompression: Uncompressed\tRGB\t"
                            "Make: [Canon] \tOK\n");
    EXPECT_EQ(r.entry.format, Format::BigTiff);
    EXPECT_EQ(r.entry.width, 40);
    EXPECT_EQ(r.entry.height, 30);
    EXPECT_EQ(r.entry.status, Verdict::Ok);
  }
}

TEST(BigTiff, Faults) {
  std::string sound = bigtiff(false, big_directory(false, big_rgb(false)));
  // 2^62 entries of 20 bytes make 5 × 2^64, which is 0 in 64-bit arithmetic; the reader caps the
  // count at 2^40, so the product stays far beyond the 40 bytes present and the fault is
  // LengthPastEnd at 16.
  std::string huge_count = bigtiff(false, u64s(false, uint64_t{1} << 62) + std::string(40, '\0'));
  std::string other_offsets = sound;
  // Byte 4 is the low byte of the little-endian offset-size field: 4 instead of 8 gives BadHeader
  // at 4.
  other_offsets[4] = 4;
  struct Case {
    const char* what;
    std::string bytes;
    Fault fault;
    uint64_t offset;
  };
  // The sound file is 16 + 8 + 7 × 20 + 8 = 172 bytes. The cuts end inside the header (12), at the
  // first directory (16), inside its count (20), and after three of its seven entries (84);
  // dropping 3 bytes cuts the next position at 164.
  const Case cases[] = {
      {"header cut", sound.substr(0, 12), Fault::Truncated, 0},
      {"offsets of 4 bytes", other_offsets, Fault::BadHeader, 4},
      {"first directory past the end", sound.substr(0, 16), Fault::BadOffset, 8},
      {"entry count cut", sound.substr(0, 20), Fault::Truncated, 16},
      {"entries cut", sound.substr(0, 16 + 8 + 20 * 3), Fault::LengthPastEnd, 16},
      {"next position cut", sound.substr(0, sound.size() - 3), Fault::Truncated, 16 + 8 + 20 * 7},
      {"a count of 2^62", huge_count, Fault::LengthPastEnd, 16},
  };
  for (const Case& c : cases) {
    ProbeRun r = run_probe(probe_tiff, c.bytes);
    ASSERT_TRUE(r.taken) << c.what;
    EXPECT_EQ(r.entry.format, Format::BigTiff) << c.what;
    EXPECT_EQ(r.entry.status, Verdict::Bad) << c.what;
    EXPECT_EQ(r.entry.fault, c.fault) << c.what;
    EXPECT_EQ(r.entry.fault_offset, c.offset) << c.what;
    EXPECT_EQ(r.report.substr(r.report.size() - 4), "BAD\n") << c.what;
  }
  // A header cut short gives the label alone, with no size or tags, then BAD.
  ProbeRun r = run_probe(probe_tiff, sound.substr(0, 12));
  EXPECT_EQ(r.report, "t:\tBigTIFF(LE):\tBAD\n");
}

TEST(BigTiff, CameraRawSizeFromAnIfd8SubIfd) {
  // The first directory at 16 holds four entries: the SubIFD follows at
  // 16 + 8 + 4 * 20 + 8.
  std::string first = big_directory(false, {{254, 4, 1, le32s(1)},
                                            {256, 3, 1, le16s(160)},
                                            {257, 3, 1, le16s(120)},
                                            {330, 18, 1, u64s(false, 112)}});
  std::string sub = big_directory(false, {{256, 4, 1, le32s(6000)}, {257, 4, 1, le32s(4000)}});
  // Subfile bit 1 makes this a camera RAW file, so the 6000x4000 SubIFD, reached through an 8-byte
  // IFD8 (type 18) position, replaces the 160x120 of the first directory.
  ProbeRun r = run_probe(probe_tiff, bigtiff(false, first + sub));
  ASSERT_TRUE(r.taken);
  EXPECT_EQ(r.entry.width, 6000);
  EXPECT_EQ(r.entry.height, 4000);
  // The first directory lacks the required tags but the size.
  EXPECT_EQ(r.report,
            "t:\tBigTIFF(LE):\tBAD\nBAD\nBAD\nBAD\n6000x4000pixels 0bits\tCompression: Unknown\t"
            "WhiteIsZero\t\tOK\n");
}

// Directories at fixed positions of a little-endian TIFF whose first
// directory lies at 16; bytes 8 to 15 hold `mark`.
std::string placed(const std::vector<std::pair<uint32_t, std::string>>& blocks,
                   const std::string& mark = "") {
  std::string f = "II" + le16s(42) + le32s(16) + mark;
  for (const auto& [at, block] : blocks) {
    // Pads with zeros up to each block's position, so blocks must come in increasing order and
    // must not overlap, or resize would cut earlier bytes; a short mark is padded the same way up
    // to 16.
    f.resize(at, '\0');
    f += block;
  }
  return f;
}
TiffBuilder sized(uint32_t width, uint32_t height) {
  TiffBuilder t(false);
  t.add_long(256, width).add_long(257, height);
  return t;
}

TEST(CameraRaw, SizeOfTheFullPicture) {
  struct Case {
    const char* what;
    std::string bytes;
    int64_t width, height;
  };
  // A preview first, the full picture in a SubIFD (NEF, DNG) or later in
  // the chain (CR2); Exif pixel dimensions count too.
  TiffBuilder preview = sized(160, 120);
  // 254 with value 1 marks the first directory as reduced resolution; 330 points at a SubIFD at
  // 400.
  preview.add_long(254, 1).add_long(330, 400);
  TiffBuilder unmarked = sized(160, 120);
  unmarked.add_long(330, 400);
  TiffBuilder dng = sized(256, 171);
  // Tag 0xC612, four BYTEs: a DNG version, whose presence alone makes the file a camera RAW file.
  dng.add(0xC612, 1, 4, "\x01\x04\x00\x00").add_long(330, 400);
  TiffBuilder two_children = sized(160, 120);
  // Two SubIFD positions in one LONG field of count 2; both are visited and the larger area wins,
  // 4000x3000 over 640x480.
  two_children.add_long(254, 1).add(330, 4, 2, le32s(400) + le32s(600));
  TiffBuilder typed_ifd = sized(160, 120);
  typed_ifd.add_long(254, 1).add(330, 13, 1, le32s(400));
  TiffBuilder looped = sized(160, 120);
  // The SubIFD points at 16, the first directory itself, which was already visited and is refused.
  looped.add_long(254, 1).add_long(330, 16);
  TiffBuilder with_exif = sized(160, 120);
  // 0x8769 points at an Exif directory at 400 that holds only the pixel dimensions.
  with_exif.add_long(254, 1).add_long(0x8769, 400);
  TiffBuilder exif(false);
  exif.add_long(0xA002, 3456).add_long(0xA003, 2304);
  // In the CR2 case bytes 8 to 10 are 'C', 'R', 2, so the chain 16, 400, 600 is walked and
  // 3516x2328 (about 8.2 million pixels) beats 1536x1024; without the mark none of the RAW rules
  // applies and the first directory's size stands.
  const Case cases[] = {
      {"reduced-resolution first directory",
       placed({{16, preview.directory(16)}, {400, sized(3040, 2014).directory(400)}}), 3040, 2014},
      {"unmarked: the first directory's size",
       placed({{16, unmarked.directory(16)}, {400, sized(3040, 2014).directory(400)}}), 160, 120},
      {"a SubIFD of type IFD",
       placed({{16, typed_ifd.directory(16)}, {400, sized(3040, 2014).directory(400)}}), 3040,
       2014},
      {"DNG version", placed({{16, dng.directory(16)}, {400, sized(3516, 2328).directory(400)}}),
       3516, 2328},
      {"the larger of two SubIFDs",
       placed({{16, two_children.directory(16)},
               {400, sized(640, 480).directory(400)},
               {600, sized(4000, 3000).directory(600)}}),
       4000, 3000},
      {"CR2 mark: a later directory of the chain",
       placed({{16, sized(1536, 1024).directory(16, 400)},
               {400, sized(160, 120).directory(400, 600)},
               {600, sized(3516, 2328).directory(600)}},
              std::string("CR\x02\0", 4)),
       3516, 2328},
      {"without the mark the chain does not count",
       placed(
           {{16, sized(1536, 1024).directory(16, 400)}, {400, sized(3516, 2328).directory(400)}}),
       1536, 1024},
      {"Exif pixel dimensions", placed({{16, with_exif.directory(16)}, {400, exif.directory(400)}}),
       3456, 2304},
      {"a SubIFD that is the directory itself", placed({{16, looped.directory(16, 16)}}), 160, 120},
      {"a SubIFD past the end", placed({{16, preview.directory(16)}}), 160, 120},
  };
  for (const Case& c : cases) {
    // Info and Rename must give the same size and verdict; the report is only compared in Info.
    for (Mode mode : {Mode::Info, Mode::Rename}) {
      ProbeRun r = run_probe(probe_tiff, c.bytes, mode);
      ASSERT_TRUE(r.taken) << c.what;
      EXPECT_EQ(r.entry.width, c.width) << c.what;
      EXPECT_EQ(r.entry.height, c.height) << c.what;
      EXPECT_EQ(r.entry.status, Verdict::Ok) << c.what;
      if (mode == Mode::Info) {
        // The directories hold the size alone: the other required tags
        // are marked missing.
        EXPECT_EQ(r.report, "t:\tTIFF(LE):\tBAD\nBAD\nBAD\nBAD\n" + std::to_string(c.width) + "x" +
                                std::to_string(c.height) +
                                "pixels 0bits\tCompression: Unknown\tWhiteIsZero\t\tOK\n")
            << c.what;
      }
    }
  }
}

TEST(Tiff, DateOfTheExifDirectoryIsKeptNotShown) {
  struct Case {
    const char* what;
    std::string bytes;
    const char* date;  // null: none
    DateOrigin origin;
  };
  // with builds a little-endian file from one fill for the first directory and one for the Exif
  // directory.
  auto with = [](const Fill& ifd0, const Fill& exif) { return exif_tiff(false, ifd0, exif); };
  auto plain = [](TiffBuilder& t) { t.add_short(256, 4).add_short(257, 3); };
  const Case cases[] = {
      {"taken",
       with(plain,
            [](TiffBuilder& t) {
              // DateTimeDigitized is added first, yet DateTimeOriginal wins: the choice goes by
              // tag, not by order.
              t.add_ascii(0x9004, "2002:02:02 02:02:02").add_ascii(0x9003, "2001:01:01 01:01:01");
            }),
       "2001:01:01 01:01:01", DateOrigin::Original},
      {"digitised", with(plain, [](TiffBuilder& t) { t.add_ascii(0x9004, "2002:02:02 02:02:02"); }),
       "2002:02:02 02:02:02", DateOrigin::Digitized},
      {"changed",
       with([](TiffBuilder& t) { t.add_short(256, 4).add_ascii(0x132, "2003:03:03 03:03:03"); },
            nullptr),
       "2003:03:03 03:03:03", DateOrigin::Modified},
      {"none", with(plain, nullptr), nullptr, DateOrigin::None},
  };
  for (const Case& c : cases) {
    ProbeRun r = run_probe(probe_tiff, c.bytes);
    ASSERT_TRUE(r.taken) << c.what;
    // The date reaches the facts only; no part of it appears in the report line.
    EXPECT_EQ(r.report.find("Exif"), std::string::npos) << c.what;
    EXPECT_EQ(r.entry.has_date, c.date != nullptr) << c.what;
    EXPECT_EQ(r.entry.date, c.date ? c.date : "") << c.what;
    EXPECT_EQ(r.entry.date_origin, c.origin) << c.what;
  }
}

TEST(Tiff, OtherModesSetTheEntryWithoutReport) {
  // Html mode writes no report, yet the size and the verdict are still set.
  ProbeRun r = run_probe(probe_tiff, rgb_tiff(true), Mode::Html);
  ASSERT_TRUE(r.taken);
  EXPECT_EQ(r.report, "");
  EXPECT_EQ(r.entry.width, 40);
  EXPECT_EQ(r.entry.height, 30);
  EXPECT_EQ(r.entry.status, Verdict::Ok);
}

}  // namespace
