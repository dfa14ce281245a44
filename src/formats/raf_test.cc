/*
 * Builds RAF files in memory and runs probe_raf on them, checking the report line, the verdict,
 * the fault and where it lies. entry and directory lay out the raw header directory. raf writes
 * the 0x54-byte header, its 24 bytes of positions and lengths, then the preview, the directory and
 * the sensor data one after another, at the positions it wrote.
 */
#include "formats/raf.h"

#include <gtest/gtest.h>

#include "formats/exif_structure_test_util.h"

namespace {

// A directory entry: tag, length, value.
std::string entry(uint32_t tag, const std::string& value) {
  return be16s(tag) + be16s(static_cast<uint32_t>(value.size())) + value;
}

// The count is passed apart from the entries so that a case can announce more or fewer entries
// than follow.
std::string directory(const std::string& entries, uint32_t count) { return be32s(count) + entries; }

// Height 1444 comes first, then width 4352, so the report reads 4352x1444.
const std::string FULL_SIZE = entry(0x100, be16s(1444) + be16s(4352));
// The full size sits between two other tags, so the reader must skip the 4-byte 0x130 entry to
// reach it; the later 0x121 entry is skipped as well.
const std::string SOME_DIRECTORY =
    directory(entry(0x130, "\1\2\3\4") + FULL_SIZE + entry(0x121, be16s(8) + be16s(9)), 3);

// A preview JPEG whose first segments are JFIF and Exif.
std::string preview(const std::string& tiff) {
  return JPEG_SOI_BYTES + jpeg_segment(0xE0, std::string("JFIF\0\1\2\0\0\1\0\1\0\0", 14)) +
         jpeg_segment(0xE1, std::string("Exif\0\0", 6) + tiff) + jpeg_frame(0xC0, 160, 120) +
         jpeg_scan("\x11") + JPEG_EOI_BYTES;
}

// The header, then the preview, the directory and the sensor data, each
// where the header says.
std::string raf(const std::string& jpeg, const std::string& dir, const std::string& data = "data") {
  // 16 signature bytes, 4 of version and 8 of id make 28; the 5-byte name and 27 zeros bring it to
  // 60, and the next 24 bytes end at 84, which is 0x54.
  std::string head = "FUJIFILMCCD-RAW 0201FF383501" + std::string("Cam 1") + std::string(27, '\0');
  head += "0100" + std::string(20, '\0');
  // The parts begin right after the 108-byte header, in the order the pointers list them.
  uint32_t jpeg_at = 0x54 + 24;
  uint32_t dir_at = jpeg_at + static_cast<uint32_t>(jpeg.size());
  uint32_t data_at = dir_at + static_cast<uint32_t>(dir.size());
  head += be32s(jpeg_at) + be32s(static_cast<uint32_t>(jpeg.size())) + be32s(dir_at) +
          be32s(static_cast<uint32_t>(dir.size())) + be32s(data_at) +
          be32s(static_cast<uint32_t>(data.size()));
  return head + jpeg + dir + data;
}

}  // namespace

TEST(Raf, FullSizeFromTheDirectoryAndItemsFromThePreview) {
  ProbeRun r = run_probe(probe_raf, raf(preview(camera_exif(true)), SOME_DIRECTORY));
  ASSERT_TRUE(r.taken);
  EXPECT_EQ(r.report, "t:\tRAW(RAF):\t" + CAMERA_ITEMS + "4352x1444pixels\tOK\n");
  EXPECT_EQ(r.entry.format, Format::Raw);
  EXPECT_EQ(r.entry.date, "2024:05:06 07:08:09");
  // A preview without Exif: no items, the same size.
  r = run_probe(probe_raf,
                raf(JPEG_SOI_BYTES + jpeg_scan("\x11") + JPEG_EOI_BYTES, SOME_DIRECTORY));
  EXPECT_EQ(r.report, "t:\tRAW(RAF):\t4352x1444pixels\tOK\n");
  EXPECT_FALSE(r.entry.has_date);
}

TEST(Raf, BrokenHeadersAndDirectoriesAreBad) {
  std::string good = raf(preview(camera_exif()), SOME_DIRECTORY);
  std::string past = good;
  // 0x60 is 0x54 + 12, the high byte of the directory's length; 0x7F there puts the length far
  // past the end, so the fault points at the directory's pointer pair at 0x5C, yet the preview and
  // the directory are still read and reported.
  past[0x60] = 0x7F;  // the directory's length runs past the end
  std::string dir_at_end = raf("", directory(FULL_SIZE, 1));
  // Directory faults are file positions: 108, plus 4 for the count, plus 8 for each whole entry
  // before the broken one; in "entry past the directory" the second entry claims 4 bytes but holds
  // only 2.
  uint64_t dir_at = 0x54 + 24;
  struct Case {
    const char* what;
    std::string bytes;
    Fault fault;
    uint64_t at;
    std::string items;
  } cases[] = {
      {"another Fujifilm file", "FUJIFILMXXX-RAW 0201" + std::string(100, '\0'),
       Fault::BadSignature, 0, ""},
      {"header cut", good.substr(0, 0x60), Fault::Truncated, 0x60, ""},
      {"part past the end", past, Fault::LengthPastEnd, 0x5C, CAMERA_ITEMS + "4352x1444pixels\t"},
      {"entry past the directory",
       raf("", directory(FULL_SIZE + entry(0x121, "abcd").substr(0, 6), 2)), Fault::LengthPastEnd,
       dir_at + 4 + 8, ""},
      {"count beyond the entries", raf("", directory(FULL_SIZE, 2)), Fault::Truncated,
       dir_at + 4 + 8, ""},
      {"no full size", raf("", directory(entry(0x121, "abcd"), 1)), Fault::BadHeader, dir_at, ""},
      {"count beyond any directory", raf("", directory("", 0x10000)), Fault::LimitExceeded, dir_at,
       ""},
  };
  // Every case is taken because its first eight bytes read "FUJIFILM", and each line ends in BAD.
  for (const Case& c : cases) {
    ProbeRun r = run_probe(probe_raf, c.bytes);
    ASSERT_TRUE(r.taken) << c.what;
    EXPECT_EQ(r.report, "t:\tRAW(RAF):\t" + c.items + "BAD\n") << c.what;
    EXPECT_EQ(r.entry.fault, c.fault) << c.what;
    EXPECT_EQ(r.entry.fault_offset, c.at) << c.what;
  }
  // An empty preview is not a fault: with length 0 no Exif is found and the verdict stays OK.
  EXPECT_EQ(run_probe(probe_raf, dir_at_end).entry.status, Verdict::Ok);
  // Seven bytes are fewer than the eight-byte family check needs, so the file is left to other
  // readers.
  EXPECT_FALSE(run_probe(probe_raf, "FUJIFIL").taken);
  EXPECT_FALSE(run_probe(probe_raf, "FUJICOLOR RAW").taken);
}
