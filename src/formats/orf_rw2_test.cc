/*
 * Builds ORF and RW2 files on the shared Exif builder, with a replaced header and an optional
 * second directory, and checks probe_orf_rw2's line, size and faults. Every file carries a Make
 * tag and an Exif date, so each readable first directory prints the same items before the size.
 */
#include "formats/orf_rw2.h"

#include <gtest/gtest.h>

#include "formats/exif_structure_test_util.h"

namespace {

// A RAW file's TIFF structure with the given header: the first directory
// at 8 (filled by `ifd0`, plus a pointer to an Exif directory with the
// date) and `next` as its next directory's position.
std::string raw_file(const std::string& header, const FillDirectory& ifd0, uint32_t next = 0,
                     const std::string& tail = "") {
  // The header's first letter sets the byte order: "MM" big-endian, otherwise little-endian.
  bool big = header[0] == 'M';
  std::string tiff = exif_structure(
      big,
      [&](TiffBuilder& t) {
        ifd0(t);
        t.add_ascii(0x010F, "Maker");
      },
      [](TiffBuilder& t) { t.add_ascii(0x9003, "2020:02:02 02:02:02"); });
  // Overwriting the first 4 bytes swaps TIFF's 42 for the ORF or RW2 number and keeps the first
  // directory's position at 4.
  tiff.replace(0, 4, header);
  if (next != 0) {
    // The next directory's position follows the first directory's entries.
    TiffBuilder probe(big);
    // The entry count at 8, read in the file's order, places the next-directory word at 8 + 2 + 12
    // × count; `probe` only encodes that word.
    uint32_t count = big ? be16(reinterpret_cast<const unsigned char*>(tiff.data() + 8))
                         : le16(reinterpret_cast<const unsigned char*>(tiff.data() + 8));
    tiff.replace(8 + 2 + 12 * count, 4, probe.u32(next));
  }
  return tiff + tail;
}

const std::string ITEMS = "ExifDate: 2020:02:02 02:02:02\tMake: [Maker] ";

void borders(TiffBuilder& t, uint32_t top, uint32_t left, uint32_t bottom, uint32_t right) {
  t.add_short(4, top).add_short(5, left).add_short(6, bottom).add_short(7, right);
}

}  // namespace

TEST(OrfRw2, Rw2SizeIsInsideTheSensorBorders) {
  ProbeRun r = run_probe(probe_orf_rw2, raw_file(std::string("IIU\0", 4), [](TiffBuilder& t) {
                           t.add_short(2, 3724).add_short(3, 2754);
                           // Width 3656 - 8 = 3648, height 2742 - 6 = 2736. Tags 2, 3, 0x100 and
                           // 0x101 play no part for RW2.
                           borders(t, 6, 8, 2742, 3656);
                           t.add_short(0x100, 160).add_short(0x101, 120);
                         }));
  ASSERT_TRUE(r.taken);
  EXPECT_EQ(r.report, "t:\tRAW(RW2):\t" + ITEMS + "3648x2736pixels\tOK\n");
  EXPECT_EQ(r.entry.format, Format::Raw);
  EXPECT_EQ(r.entry.date, "2020:02:02 02:02:02");

  r = run_probe(probe_orf_rw2,
                raw_file(std::string("IIU\0", 4), [](TiffBuilder& t) { borders(t, 9, 9, 8, 20); }));
  EXPECT_EQ(r.report, "t:\tRAW(RW2):\t" + ITEMS + "BAD\n");
  EXPECT_EQ(r.entry.fault, Fault::BadDimensions);
  EXPECT_EQ(r.entry.fault_offset, 8u);
}

TEST(OrfRw2, OrfSizeIsTheLargestImageOfTheChain) {
  // A preview directory after the first; its image is larger here.
  TiffBuilder second_le(false), second_be(true);
  second_le.add_long(0x100, 4000).add_long(0x101, 3000);
  second_be.add_long(0x100, 4000).add_long(0x101, 3000);
  struct Case {
    std::string header;
    const TiffBuilder* second;
    std::string label;
  } cases[] = {
      {"IIRO", &second_le, "RAW(ORF)"},
      {"IIRS", &second_le, "RAW(ORF)"},
      {std::string("MM\x4F\x52", 4), &second_be, "RAW(ORF)"},
  };
  for (const Case& c : cases) {
    std::string first =
        raw_file(c.header, [](TiffBuilder& t) { t.add_short(0x100, 640).add_short(0x101, 480); });
    // The file without the tail has this length, so `at` is where the appended directory starts.
    // Its 4000x3000 beats the first's 640x480, and its next position, 8, leads back to the first,
    // where the walk stops.
    uint32_t at = static_cast<uint32_t>(first.size());
    std::string bytes = raw_file(
        c.header, [](TiffBuilder& t) { t.add_short(0x100, 640).add_short(0x101, 480); }, at,
        c.second->directory(at, 8));  // its next position loops back to the first
    ProbeRun r = run_probe(probe_orf_rw2, bytes);
    ASSERT_TRUE(r.taken) << c.header;
    EXPECT_EQ(r.report, "t:\t" + c.label + ":\t" + ITEMS + "4000x3000pixels\tOK\n") << c.header;
  }
}

TEST(OrfRw2, UnreadableFirstDirectoryIsBad) {
  std::string good = raw_file("IIRO", [](TiffBuilder& t) { t.add_short(0x100, 1); });
  std::string past = good;
  // In a little-endian header, byte 4 is the low byte of the first directory's position.
  past[4] = 0x70;  // the first directory lies past the end
  // Header, count and 2 entry bytes: the entries run past the end at offset 8.
  std::string cut = good.substr(0, 12);
  std::string no_size = raw_file("IIRO", [](TiffBuilder& t) { t.add_short(0x100, 1); });
  struct Case {
    const char* what;
    std::string bytes;
    Fault fault;
    uint64_t at;
    std::string items;
  } cases[] = {
      {"directory past the end", past, Fault::BadOffset, 4, ""},
      {"entries cut", cut, Fault::LengthPastEnd, 8, ""},
      {"no size", no_size, Fault::BadHeader, 8, ITEMS},
  };
  // The first two faults print no items; "no size" has a width but no length, so orf_size finds
  // nothing and reports BadHeader after the items.
  for (const Case& c : cases) {
    ProbeRun r = run_probe(probe_orf_rw2, c.bytes);
    ASSERT_TRUE(r.taken) << c.what;
    EXPECT_EQ(r.report, "t:\tRAW(ORF):\t" + c.items + "BAD\n") << c.what;
    EXPECT_EQ(r.entry.fault, c.fault) << c.what;
    EXPECT_EQ(r.entry.fault_offset, c.at) << c.what;
  }
  // TIFF itself, and a big-endian "U" header, are for other readers.
  for (const std::string& header :
       {std::string("II*\0", 4), std::string("MM\0\x55", 4), std::string("MMRS", 4)}) {
    // "II*\0" carries TIFF's 42, and the "U" and "RS" numbers are only accepted little-endian.
    EXPECT_FALSE(run_probe(probe_orf_rw2, header + good.substr(4)).taken) << header;
  }
}
