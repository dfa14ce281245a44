#include "formats/bmp.h"

#include <gtest/gtest.h>

#include "formats/probe_test_util.h"

namespace {

// "形式" in Shift-JIS, as the kind labels carry it.
const std::string KEISHIKI = "\x8c\x60\x8e\xae";

std::string file_header(uint32_t announced) {
  return "BM" + le32s(announced) + le32s(0) + le32s(54);
}

struct Win3 {
  int32_t width = 1;
  int32_t height = 1;
  unsigned bits = 24;
  uint32_t compression = 0;
  int32_t x_res = 0;
  int32_t y_res = 0;
  int32_t used = 0;
  int32_t important = 0;
};

// A Windows 3.x information header.
std::string win3(const Win3& w) {
  return le32s(40) + le32s(static_cast<uint32_t>(w.width)) +
         le32s(static_cast<uint32_t>(w.height)) + le16s(1) + le16s(w.bits) + le32s(w.compression) +
         le32s(0) + le32s(static_cast<uint32_t>(w.x_res)) + le32s(static_cast<uint32_t>(w.y_res)) +
         le32s(static_cast<uint32_t>(w.used)) + le32s(static_cast<uint32_t>(w.important));
}

// A whole file: headers, then padding up to `total` bytes.
std::string bmp(uint32_t announced, const std::string& info, size_t total) {
  std::string s = file_header(announced) + info;
  if (s.size() < total) s += std::string(total - s.size(), '\0');
  return s;
}

std::string line(const std::string& items) { return "t:\tBMP:\t" + items; }

}  // namespace

TEST(Bmp, Windows3Report) {
  // 24 bits, 100 x 50: rows of 300 bytes, 15,000 bytes of pixels.
  Win3 w{.width = 100, .height = 50, .bits = 24, .x_res = 2835, .y_res = 2835};
  ProbeRun r = run_probe(probe_bmp, bmp(15054, win3(w), 15054));
  ASSERT_TRUE(r.taken);
  EXPECT_EQ(r.report, line("Windows 3.x " + KEISHIKI +
                           " 100x50pixels 24bits\t"
                           "X:2835 Y:2835 [pixels/meter]\tOK\n"));
  EXPECT_EQ(r.entry.format, Format::Bmp);
  EXPECT_EQ(r.entry.width, 100);
  EXPECT_EQ(r.entry.height, 50);
  EXPECT_EQ(r.entry.status, Verdict::Ok);

  struct Case {
    Win3 w;
    std::string items;
  } cases[] = {
      {{.width = 2,
        .height = -3,
        .bits = 8,
        .compression = 1,
        .x_res = 7,
        .y_res = 0,
        .used = 16,
        .important = 5},
       "2x3pixels 8bits\tRLE8\tColor Index: 5/16\t"},
      {{.bits = 4, .compression = 2, .important = 3},
       "1x1pixels 4bits\tRLE4\tColor Important: 3\t"},
      {{.bits = 24, .compression = 9, .used = 2, .important = 0},
       "1x1pixels 24bits\tOptimized Color Index: 0/2\t"},
      {{.bits = 16, .compression = 3, .x_res = 1, .y_res = 2},
       "1x1pixels 16bits\tBit Fields\tX:0001 Y:0002 [pixels/meter]\tColor Mask: "
       "0xf800,0x07e0,0x001f\t"},
      {{.bits = 24, .compression = 3},
       "1x1pixels 24bits\tBit Fields\t"},  // masks only for 16 and 32
  };
  for (const Case& c : cases) {
    std::string masks = le32s(0xF800) + le32s(0x07E0) + le32s(0x001F);
    ProbeRun cr = run_probe(probe_bmp, bmp(100, win3(c.w) + masks, 2000));
    EXPECT_EQ(cr.report, line("Windows 3.x " + KEISHIKI + " " + c.items + "OK\n"));
  }
}

TEST(Bmp, VerdictComparesTheExpectedSizeWithTheFile) {
  Win3 pal8{.width = 4, .height = 2, .bits = 8};               // 8 pixel bytes + 1,024 palette + 54
  Win3 pal16{.width = 4, .height = 2, .bits = 8, .used = 16};  // 8 + 64 + 54
  Win3 rgb32{.width = 3, .height = 2, .bits = 32};             // 24 + 54
  Win3 mono{.width = 9, .height = 2, .bits = 1};  // rows rounded to 2 bytes: 4 + 8 + 54
  struct Case {
    uint32_t announced;
    Win3 w;
    size_t length;
    Fault fault;  // the size the headers call for lies past the end
  } cases[] = {
      {1086, pal8, 1086, Fault::None},
      {1086, pal8, 1085, Fault::LengthPastEnd},  // below both sizes
      {5000, pal8, 1086, Fault::None},           // announces more, but the computed size fits
      {100, pal8, 100, Fault::None},             // announces less than computed: the smaller counts
      {126, pal16, 126, Fault::None},
      {5000, pal16, 125, Fault::LengthPastEnd},
      {5000, rgb32, 78, Fault::None},
      {5000, rgb32, 77, Fault::LengthPastEnd},
      {5000, mono, 66, Fault::None},
      {5000, mono, 65, Fault::LengthPastEnd},
      // Top-down: the negative pixel size does not lower the announced size.
      {5000, Win3{.width = 100, .height = -100, .bits = 24}, 4999, Fault::LengthPastEnd},
      // A pixel size that wraps to 0 in 32 bits must not make a huge picture fit.
      {5000, Win3{.width = 0x40000000, .height = 4, .bits = 32}, 60, Fault::LengthPastEnd},
      {0xFFFFFFFF, Win3{.width = 0x7FFFFFFF, .height = 0x7FFFFFFF, .bits = 24}, 60,
       Fault::LengthPastEnd},
  };
  for (const Case& c : cases) {
    ProbeRun r = run_probe(probe_bmp, bmp(c.announced, win3(c.w), c.length), Mode::Rename);
    EXPECT_TRUE(r.taken);
    EXPECT_EQ(r.report, "");
    EXPECT_EQ(r.entry.status, verdict_of(c.fault)) << c.announced << " " << c.length;
    EXPECT_EQ(r.entry.fault, c.fault) << c.announced << " " << c.length;
    // Found at the file header's size field.
    if (c.fault != Fault::None) {
      EXPECT_EQ(r.entry.fault_offset, 2u);
    }
  }
}

TEST(Bmp, OtherHeaderKinds) {
  std::string os2_1 = le32s(12) + le16s(455) + le16s(341) + le16s(1) + le16s(4);
  std::string os2_2 =
      le32s(64) + le32s(127) + le32s(64) + le16s(1) + le16s(8) + std::string(48, '\0');
  struct Case {
    std::string info;
    std::string items;
    int32_t width, height;
  } cases[] = {
      {os2_1, "OS/2 1.x " + KEISHIKI + " 455x341pixels 4bits\t", 455, 341},
      {os2_2, "OS/2 2.x " + KEISHIKI + " 127x64pixels 8bits\t", 127, 64},
      {le32s(108) + std::string(104, '\x7f'), "unknown\t", 0, 0},
      {le32s(124) + std::string(120, '\x7f'), "unknown\t", 0, 0},
      // Header sizes below 4, and one cut off by the end of the file.
      {le32s(0), "unknown\t", 0, 0},
      {le32s(3) + "\xff\xff", "unknown\t", 0, 0},
      {"\x05", "unknown\t", 0, 0},
  };
  for (const Case& c : cases) {
    std::string file = file_header(0) + c.info;
    ProbeRun r = run_probe(probe_bmp, file);
    EXPECT_TRUE(r.taken);
    EXPECT_EQ(r.report, line(c.items + "OK\n"));
    EXPECT_EQ(r.entry.width, c.width);
    EXPECT_EQ(r.entry.height, c.height);
    // The announced size alone decides for these kinds.
    ProbeRun big =
        run_probe(probe_bmp, file_header(static_cast<uint32_t>(file.size() + 1)) + c.info);
    EXPECT_EQ(big.report, line(c.items + "BAD\n"));
  }
}

// Sizes are unsigned: a width below 1 is no size (0, BAD); a top-down
// picture's height counts by its magnitude, 2^31 included.
TEST(Bmp, SizesAreNeverNegative) {
  struct Case {
    Win3 w;
    const char* size;
    uint32_t width, height;
    Fault fault;
  } cases[] = {
      {{.width = -5, .height = 3, .bits = 24}, "0x3", 0, 3, Fault::SizeOutOfRange},
      {{.width = 0, .height = 3, .bits = 24}, "0x3", 0, 3, Fault::SizeOutOfRange},
      {{.width = 2, .height = -3, .bits = 24}, "2x3", 2, 3, Fault::None},
      {{.width = 1, .height = INT32_MIN, .bits = 1}, "1x2147483648", 1, 0x80000000u, Fault::None},
  };
  for (const Case& c : cases) {
    // The announced size fits whatever the headers call for.
    ProbeRun r = run_probe(probe_bmp, bmp(100, win3(c.w), 100));
    ASSERT_TRUE(r.taken) << c.size;
    EXPECT_EQ(r.report,
              line("Windows 3.x " + KEISHIKI + " " + c.size + "pixels " + std::to_string(c.w.bits) +
                   "bits\t" + (c.fault == Fault::None ? "OK\n" : "BAD\n")));
    EXPECT_EQ(r.entry.width, c.width) << c.size;
    EXPECT_EQ(r.entry.height, c.height) << c.size;
    EXPECT_EQ(r.entry.fault, c.fault) << c.size;
    if (c.fault != Fault::None) {
      EXPECT_EQ(r.entry.fault_offset, 18u) << c.size;
    }
  }
}

TEST(Bmp, CutHeadersAndOtherFiles) {
  // A Windows 3.x header cut short: missing fields read as 0, and a height
  // of 0 is no size.
  ProbeRun cut = run_probe(probe_bmp, file_header(20) + le32s(40) + le32s(9));
  EXPECT_EQ(cut.report, line("Windows 3.x " + KEISHIKI + " 9x0pixels 0bits\tBAD\n"));
  // Bit-field masks missing from the file.
  Win3 w{.bits = 32, .compression = 3};
  ProbeRun masks = run_probe(probe_bmp, file_header(10) + win3(w));
  EXPECT_EQ(masks.report, line("Windows 3.x " + KEISHIKI +
                               " 1x1pixels 32bits\tBit Fields\t"
                               "Color Mask: 0x0000,0x0000,0x0000\tOK\n"));

  for (const std::string& bytes : {std::string("BM"), file_header(0).substr(0, 13),
                                   "bm" + file_header(0).substr(2), std::string()}) {
    ProbeRun r = run_probe(probe_bmp, bytes);
    EXPECT_FALSE(r.taken);
    EXPECT_EQ(r.report, "");
  }
}
