/*
 * Tests the CR3 reader by building files with box() and the Exif structure helpers, then comparing
 * the report line, the fault and its offset, and the facts that run_probe returns. Each built file
 * is ftyp, then moov, then a trailing box. Moov holds the uuid box tagged CANON_ID and then an
 * mvhd box. The uuid box holds a CNCV box, then CMT1 and CMT2.
 */
#include "formats/cr3.h"

#include <gtest/gtest.h>

#include "formats/exif_structure_test_util.h"

namespace {

// The 32-bit size counts the 8-byte header, so a 3-byte payload gives size 11.
std::string box(const std::string& type, const std::string& payload) {
  return be32s(static_cast<uint32_t>(8 + payload.size())) + type + payload;
}

const std::string CANON_ID("\x85\xC0\xB6\x87\x82\x0F\x11\xE0\x81\x11\xF4\xCE\x46\x2B\x6A\x48", 16);
// The box is 24 bytes and its brand "crx " sits at offset 8, where probe_cr3 checks it, so moov
// starts at 24.
const std::string FTYP = box("ftyp", "crx " + be32s(1) + "crx isom");

// CMT1: the first directory with Make and the picture's edges.
std::string cmt1(uint32_t width, uint32_t height) {
  // Width and height are SHORT entries of the first directory, the size the reader falls back to
  // when CMT2 gives none.
  return exif_structure(false, [&](TiffBuilder& t) {
    t.add_short(0x100, width).add_short(0x101, height).add_ascii(0x010F, "Maker");
  });
}

// CMT2: an Exif directory, with the size Exif records when it is given.
std::string cmt2(uint32_t width, uint32_t height) {
  return exif_structure(false, [&](TiffBuilder& t) {
    t.add(0x9000, 7, 4, "0231").add_ascii(0x9003, "2024:05:06 07:08:09");
    // With width 0 both size tags are left out, so the reported size must come from CMT1.
    if (width != 0) t.add_long(0xA002, width).add_long(0xA003, height);
  });
}

std::string canon(const std::string& items) {
  // The CNCV box comes before the items, so the first item's header lies 24 + 8 + 21 bytes into
  // this box.
  return box("uuid", CANON_ID + box("CNCV", "CanonCR3_001/00.09.00") + items);
}

// The uuid box is moov's first child, 8 bytes after moov's start; by default a 3-byte mdat follows
// moov.
std::string cr3(const std::string& canon_box, const std::string& after = box("mdat", "raw")) {
  return FTYP + box("moov", canon_box + box("mvhd", std::string(20, '\0'))) + after;
}

const std::string ITEMS = "ExifVersion: 02.31\tExifDate: 2024:05:06 07:08:09\tMake: [Maker] ";

}  // namespace

// PixelXDimension and PixelYDimension in CMT2 win over CMT1's ImageWidth and ImageLength. The last
// case has a box of size 1 with a 64-bit size of 20 (a 16-byte header plus "abcd"), then an mdat
// of size 0 that runs to the end of the file.
TEST(Cr3, SizeFromExifElseFromTheFirstDirectory) {
  struct Case {
    const char* what;
    std::string bytes;
    std::string line;
  } cases[] = {
      {"Exif size", cr3(canon(box("CMT1", cmt1(160, 120)) + box("CMT2", cmt2(6000, 4000)))),
       "t:\tRAW(CR3):\t" + ITEMS + "6000x4000pixels\tOK\n"},
      {"first directory's size", cr3(canon(box("CMT1", cmt1(160, 120)) + box("CMT2", cmt2(0, 0)))),
       "t:\tRAW(CR3):\t" + ITEMS + "160x120pixels\tOK\n"},
      {"no CMT2", cr3(canon(box("CMT1", cmt1(160, 120)))),
       "t:\tRAW(CR3):\tMake: [Maker] 160x120pixels\tOK\n"},
      {"64-bit sizes and a last box to the end",
       cr3(canon(box("CMT1", cmt1(1, 2))),
           be32s(1) + "free" + be32s(0) + be32s(20) + "abcd" + be32s(0) + "mdat" + "raw"),
       "t:\tRAW(CR3):\tMake: [Maker] 1x2pixels\tOK\n"},
  };
  for (const Case& c : cases) {
    ProbeRun r = run_probe(probe_cr3, c.bytes);
    ASSERT_TRUE(r.taken) << c.what;
    EXPECT_EQ(r.report, c.line) << c.what;
    EXPECT_EQ(r.entry.format, Format::Raw) << c.what;
  }
  // Rename mode prints nothing but still records the date and the Exif width.
  ProbeRun r = run_probe(probe_cr3, cases[0].bytes, Mode::Rename);
  EXPECT_EQ(r.report, "");
  EXPECT_EQ(r.entry.date, "2024:05:06 07:08:09");
  EXPECT_EQ(r.entry.width, 6000);
}

TEST(Cr3, BoxesThatRunPastTheirParentAreBad) {
  std::string items = box("CMT1", cmt1(160, 120)) + box("CMT2", cmt2(64, 48));
  std::string good = cr3(canon(items));
  // A 400-byte box header right after CMT2 overruns the uuid box; the fault is placed at that
  // header.
  std::string long_item = cr3(canon(items + be32s(400) + "CMT3"));
  // The mdat claims 4000 bytes but holds 3; the fault is at its header, 11 bytes before the end.
  std::string cut_mdat = cr3(canon(items), be32s(4000) + "mdat" + "raw");
  uint64_t moov_at = FTYP.size();
  uint64_t canon_at = moov_at + 8;
  // Traced: moov is at 24, the uuid box at 32, and CMT1's header at 32 + 24 + 29 = 85, so CMT1's
  // payload, where cmt1_at points, is at 93.
  uint64_t items_at = canon_at + 24 + 8 + 21;
  struct Case {
    const char* what;
    std::string bytes;
    Fault fault;
    uint64_t at;
    std::string items;
  } cases[] = {
      {"item past the Canon box", long_item, Fault::SizeOutOfRange, items_at + items.size(),
       ITEMS + "64x48pixels\t"},
      {"sensor data cut", cut_mdat, Fault::LengthPastEnd, cut_mdat.size() - 11,
       ITEMS + "64x48pixels\t"},
      {"box smaller than its header", good + be32s(4) + "free", Fault::SizeOutOfRange, good.size(),
       ITEMS + "64x48pixels\t"},
      {"box header cut", good + std::string("\1\2", 2), Fault::Truncated, good.size(),
       ITEMS + "64x48pixels\t"},
      {"no Canon box", cr3(box("uuid", std::string(16, 'x'))), Fault::BadHeader,
       cr3(box("uuid", std::string(16, 'x'))).size(), ""},
      {"CMT1 no TIFF structure", cr3(canon(box("CMT1", "IIxx") + box("CMT2", cmt2(1, 1)))),
       Fault::BadHeader, items_at + 8, ""},
  };
  // Items read before a fault still appear and only the verdict turns to BAD; with no readable
  // CMT1 there are no items.
  for (const Case& c : cases) {
    ProbeRun r = run_probe(probe_cr3, c.bytes);
    ASSERT_TRUE(r.taken) << c.what;
    EXPECT_EQ(r.report, "t:\tRAW(CR3):\t" + c.items + "BAD\n") << c.what;
    EXPECT_EQ(r.entry.fault, c.fault) << c.what;
    EXPECT_EQ(r.entry.fault_offset, c.at) << c.what;
  }
  // Zero bytes may pad the file after the last box.
  ProbeRun padded = run_probe(probe_cr3, good + std::string(5, '\0'));
  // Zero bytes after the last box are taken as padding, not as a cut header.
  EXPECT_EQ(padded.report, "t:\tRAW(CR3):\t" + ITEMS + "64x48pixels\tOK\n");
  // A brand other than "crx " is left to other readers.
  EXPECT_FALSE(run_probe(probe_cr3, box("ftyp", "heic" + be32s(0))).taken);
  // Eleven bytes are one short of the 12 the probe reads, so the file is not taken.
  EXPECT_FALSE(run_probe(probe_cr3, FTYP.substr(0, 11)).taken);
}
