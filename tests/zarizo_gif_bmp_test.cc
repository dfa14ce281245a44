// zarizo over the GIF and BMP sample pictures and damaged copies.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "program_runner.h"

TEST(ZarizoGifBmp, ReportsSamplesAndDamagedCopies) {
  ScratchDir dir;
  std::string gif = read_sample("sample.gif"), animated = read_sample("sample-animated.gif"),
              bmp = read_sample("sample.bmp");
  ASSERT_FALSE(gif.empty() || animated.empty() || bmp.empty());
  dir.write("sample.gif", gif);
  dir.write("sample-animated.gif", animated);
  dir.write("sample.bmp", bmp);
  dir.write("cut.gif", gif.substr(0, gif.size() - 1));  // no trailer
  // Rows count rounded to 2 bytes: the computed size of 10x7 at 24 bits is
  // 264 bytes (the file pads its rows to 4 and has 278); below it is BAD.
  dir.write("cut.bmp", bmp.substr(0, 263));
  ProgramResult r = run_program_as(
      "zarizo", {"sample.gif", "sample-animated.gif", "sample.bmp", "cut.gif", "cut.bmp"},
      dir.path());
  EXPECT_EQ(r.exit_code, 0);
  const std::string gif_items =
      "16x12pixels\tGlobal Color Map\t4/8bit colors\tComment[sample picture]\t"
      "Transparency-GIF Color Index[2](0x00,0x00,0x00)\t";
  const std::string bmp_items =
      sjis("Windows 3.x 形式 ") + "10x7pixels 24bits\tX:2834 Y:2834 [pixels/meter]\t";
  EXPECT_EQ(r.out,
            "sample.gif:\tGIF(GIF89a):\t" + gif_items +
                "OK\n"
                "sample-animated.gif:\tGIF(GIF89a):\t8x6pixels\tGlobal Color Map\tLocal Color Map\t"
                "Local Color Map\tAnimation-GIF 3frames Delay Time: 30(Ave)\t"
                "Netscape Extension[2.0] 2iterations\tOK\n"
                "sample.bmp:\tBMP:\t" +
                bmp_items +
                "OK\n"
                "cut.gif:\tGIF(GIF89a):\t" +
                gif_items +
                "BAD\n"
                "cut.bmp:\tBMP:\t" +
                bmp_items + "BAD\n");
  EXPECT_EQ(r.err, "");
}
