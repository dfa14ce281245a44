#include <gtest/gtest.h>

#include "program_runner.h"

TEST(Zarizo, ReportsPngAndNotPictures) {
  ScratchDir dir;
  dir.write("a.png", tiny_png(3, 2));
  dir.write("notes.txt", "hello");
  ProgramResult r = run_program_as("zarizo", {"a.png", "notes.txt"}, dir.path());
  EXPECT_EQ(r.exit_code, 0);
  EXPECT_EQ(r.out, "a.png:\tPNG:\t3x2pixels 8bits colors\tTrue Color\tNon-Interlaced\tOK\n"
                   "notes.txt:\t " + sjis("画像ファイルではありません．") + "\n");
  EXPECT_EQ(r.err, "");
}
