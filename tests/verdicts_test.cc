// The verdict of the report line and the name that diziv gives, for
// pictures whose structure the readers follow in full: PICT pictures with
// drawing opcodes, TIFF files without a readable directory, palette
// transparency cut short in PNG, and XCF canvases of 2^31 pixels and more.
#include <gtest/gtest.h>

#include "program_runner.h"

namespace {

std::string rect(uint32_t top, uint32_t left, uint32_t bottom, uint32_t right) {
  return be16s(top) + be16s(left) + be16s(bottom) + be16s(right);
}

// A 16x2 PICT picture as drawing programs write it: the version 2 header
// opcode, a clip region, a PackBitsRect of an indexed pixmap (a colour
// table of 2 entries, 16 bytes a row, each row packed with a 1-byte count),
// a long comment of odd length and its pad byte, then the end opcode.
std::string sound_pict() {
  const std::string frame = rect(0, 0, 2, 16);
  const std::string pixmap = be16s(0x8000 | 16) + frame + be16s(0) + be16s(0) + be32s(0) +
                             be32s(0x00480000) + be32s(0x00480000) + be16s(0) + be16s(8) +
                             be16s(1) + be16s(8) + be32s(0) + be32s(0) + be32s(0);
  const std::string colours = be32s(0) + be16s(0) + be16s(1) + std::string(16, '\x7F');
  const std::string row = std::string("\x02\xF1\x00", 3);  // 16 zero bytes, packed
  return std::string(512, '\0') + be16s(0x0400) + frame + be16s(0x0011) + be16s(0x02FF) +
         be16s(0x0C00) + std::string(24, '\0') + be16s(0x0001) + be16s(10) + frame + be16s(0x0098) +
         pixmap + colours + frame + frame + be16s(0) + row + row + be16s(0x00A1) + be16s(100) +
         be16s(3) + "abc" + std::string(1, '\0') + be16s(0x00FF);
}

std::string xcf(uint32_t width, uint32_t height) {
  return "gimp xcf v001" + std::string(1, '\0') + be32s(width) + be32s(height) + be32s(0) +
         std::string(20, '\0');
}

const std::string PICT_LINE = "\tMacintosh PICT:\tVersion 0x001102ff\t16x2pixels\t";
const std::string NO_TAGS =
    "BAD\nBAD\nBAD\nBAD\nBAD\nBAD\n"
    "0x0pixels 0bits\tCompression: Unknown\tWhiteIsZero\t\t";

class Verdicts : public ::testing::Test {
 protected:
  void SetUp() override {
    const std::string pict = sound_pict();
    dir_.write("sound.pct", pict);
    dir_.write("cut.pct", pict.substr(0, pict.size() - 9));  // inside the comment
    // The first directory lies past the end, or is an empty one inside.
    dir_.write("nodir.tif", "MM" + be16s(42) + be32s(0x100));
    dir_.write("empty.tif", "II" + le16s(42) + le32s(8) + le16s(0) + le32s(0));
    dir_.write("wide.xcf", xcf(0x80000000u, 480));
    dir_.write("tall.xcf", xcf(640, 0xFFFFFFFFu));
  }
  ScratchDir dir_;
};

TEST_F(Verdicts, ReportLines) {
  // A palette picture whose tRNS chunk states 200 bytes of which the file
  // holds 3.
  std::string png = tiny_png(1, 1);
  png[8 + 8 + 9] = 3;  // colour type: palette
  png = png.substr(0, 8 + 25) + be32s(200) + "tRNS" + "\xFF\xFF\xFF";
  dir_.write("trns.png", png);
  ProgramResult r = run_program_as(
      "zarizo",
      {"sound.pct", "cut.pct", "nodir.tif", "empty.tif", "wide.xcf", "tall.xcf", "trns.png"},
      dir_.path());
  EXPECT_EQ(r.exit_code, 0);
  EXPECT_EQ(r.out, "sound.pct:" + PICT_LINE + "OK\n" + "cut.pct:" + PICT_LINE + "BAD\n" +
                       "nodir.tif:\tTIFF(BE):\t" + NO_TAGS + "BAD\n" + "empty.tif:\tTIFF(LE):\t" +
                       NO_TAGS + "BAD\n" +
                       "wide.xcf:\tGIMP XCF image data:\tVersion 001\t2147483648x480pixels\t"
                       "RGB Color OK\n"
                       "tall.xcf:\tGIMP XCF image data:\tVersion 001\t640x4294967295pixels\t"
                       "RGB Color OK\n"
                       "trns.png:\tPNG:\t1x1pixels 8bits colors\tIndex Colormap\tNon-Interlaced\t"
                       "Transparent Palette(s) [0-200]\tBAD\n");
  EXPECT_EQ(r.err, "");
}

TEST_F(Verdicts, RenameMarksOnlyTheDamagedOnes) {
  ProgramResult r = run_program_as(
      "diziv",
      {"-f", "%b_%x", "sound.pct", "cut.pct", "nodir.tif", "empty.tif", "wide.xcf", "tall.xcf"},
      dir_.path());
  EXPECT_EQ(r.exit_code, 0);
  EXPECT_EQ(r.out,
            "[sound.pct]->[sound_16x2.pct] [cut.pct]->[cut_16x2.bad.pct] "
            "[nodir.tif]->[nodir_0x0.bad.tif] [empty.tif]->[empty_0x0.bad.tif] "
            "[wide.xcf]->[wide_2147483648x480.xcf] [tall.xcf]->[tall_640x4294967295.xcf] ");
}

TEST_F(Verdicts, PageShowsTheUnsignedCanvasSize) {
  ProgramResult r = run_program_as("zuveve", {"wide.xcf"}, dir_.path());
  EXPECT_EQ(r.exit_code, 0);
  EXPECT_NE(dir_.read("zuveve.html")
                .find("<IMG SRC=\"wide.xcf\" ALT=\"wide.xcf\" "
                      "WIDTH=\"2147483648\" HIGHT=\"480\" "),
            std::string::npos);
}

}  // namespace
