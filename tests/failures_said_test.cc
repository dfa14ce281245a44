// Every file that cannot be read is said on standard error, in every mode,
// and the exit code tells that something given or found could not be read
// or renamed.
#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>
#include <string>
#include <vector>

#include "platform/testing.h"
#include "program_runner.h"

namespace {

const std::string NOT_A_PICTURE = sjis(":\t 画像ファイルではありません．") + "\n";

std::string name_exists(const std::string& name) {
  return sjis("ファイル名 ") + name + sjis(" は既に存在しています．") + "\n";
}

}  // namespace

// In each mode: a missing file, a misspelt one in a directory that exists,
// a missing directory, a directory named as a file, a file that is no
// picture and a picture. Only the picture and the file that is no picture
// leave no line on standard error.
TEST(FailuresSaid, EveryWordThatCannotBeReadGetsItsLineAndExitCode2) {
  ScopedTimeZone utc("UTC");
  struct Case {
    const char* program;
    std::vector<std::string> args;
    std::string out;  // with {png}: the report line of ok.png
  } cases[] = {
      {"zarizo", {"-i"}, "notes.txt" + NOT_A_PICTURE + "{png}"},
      {"zuveve", {}, ""},
      {"diziv", {}, "[ok.png]->[19700101-ok-img2x2.png] "},
      {"diziv", {"-r"}, ""},
  };
  for (const Case& c : cases) {
    ScratchDir dir;
    dir.write("ok.png", tiny_png(2, 2));
    dir.write("notes.txt", "not a picture");
    dir.write("sub/keep.txt", "a directory");
    ASSERT_TRUE(platform::testing::set_file_time(dir.path() + "/ok.png", 0));
    std::vector<std::string> args = c.args;
    for (const char* word :
         {"photo.jgp", "sub/photo.jgp", "gone/a.png", "sub", "notes.txt", "ok.png"})
      args.push_back(word);
    ProgramResult r = run_program_as(c.program, args, dir.path());
    std::string out = c.out;
    if (size_t at = out.find("{png}"); at != std::string::npos)
      out.replace(at, 5, png_line("ok.png", 2, 2));
    EXPECT_EQ(r.out, out) << c.program;
    std::string err = "photo.jgp: " + open_failure_text(dir.path(), "photo.jgp") + "\n" +
                      "sub/photo.jgp: " + open_failure_text(dir.path() + "/sub", "photo.jgp") +
                      "\n" + "gone: " + open_failure_text(dir.path(), "gone") + "\n" +
                      "sub: " + std::strerror(EISDIR) + "\n";
    if (std::string(c.program) == "diziv" && c.args.empty()) err += "\n";  // ends the pair
    EXPECT_EQ(r.err, err) << c.program;
    EXPECT_EQ(r.exit_code, 2) << c.program;
  }
}

TEST(FailuresSaid, ARunWithNothingUnreadableEndsWith0) {
  ScopedTimeZone utc("UTC");
  ScratchDir dir;
  dir.write("ok.png", tiny_png(2, 2));
  dir.write("notes.txt", "not a picture");
  ASSERT_TRUE(platform::testing::set_file_time(dir.path() + "/ok.png", 0));
  for (const char* program : {"zarizo", "zuveve"})
    EXPECT_EQ(run_program_as(program, {"notes.txt", "ok.png"}, dir.path()).exit_code, 0) << program;
  // Renamed, then left alone as a name that fits, then restored.
  EXPECT_EQ(run_program_as("diziv", {"notes.txt", "ok.png"}, dir.path()).exit_code, 0);
  ProgramResult again =
      run_program_as("diziv", {"notes.txt", "19700101-ok-img2x2.png"}, dir.path());
  EXPECT_EQ(again.exit_code, 0);
  EXPECT_EQ(again.out, "");
  EXPECT_EQ(run_program_as("diziv", {"-r", "19700101-ok-img2x2.png"}, dir.path()).exit_code, 0);
  EXPECT_TRUE(dir.exists("ok.png"));
  // A rename declined at the -V prompt is no failure either.
  ProgramResult declined = run_program_as("diziv", {"-V", "ok.png"}, dir.path(), "yn");
  EXPECT_EQ(declined.exit_code, 0);
  EXPECT_TRUE(dir.exists("ok.png"));
}

TEST(FailuresSaid, APictureThatCannotGetItsNameEndsWith2) {
  ScopedTimeZone utc("UTC");
  ScratchDir dir;
  dir.write("ok.png", tiny_png(2, 2));
  dir.write("19700101-ok-img2x2.png", "the new name is taken");
  dir.write("x.png", tiny_png(1, 1));
  dir.write("19700101-x-img1x1.png", tiny_png(1, 1));
  for (const char* name : {"ok.png", "x.png", "19700101-x-img1x1.png"})
    ASSERT_TRUE(platform::testing::set_file_time(dir.path() + "/" + name, 0));
  ProgramResult renamed = run_program_as("diziv", {"ok.png"}, dir.path());
  EXPECT_EQ(renamed.out, "[ok.png]->[19700101-ok-img2x2.png] ");
  EXPECT_EQ(renamed.err, name_exists("19700101-ok-img2x2.png") + "\n");
  EXPECT_EQ(renamed.exit_code, 2);
  // Restore: the old name is taken.
  ProgramResult restored = run_program_as("diziv", {"-r", "19700101-x-img1x1.png"}, dir.path());
  EXPECT_EQ(restored.out, "[19700101-x-img1x1.png]->[x.png]\n");
  EXPECT_EQ(restored.err, name_exists("x.png"));
  EXPECT_EQ(restored.exit_code, 2);
}

TEST(FailuresSaid, ThreeWinsOverTwo) {
  ScratchDir dir;
  dir.write("zuveve.html/keep", "a directory stands where the page would go");
  dir.write("a.png", tiny_png(1, 1));
  ProgramResult r = run_program_as("zuveve", {"missing.png", "a.png"}, dir.path());
  EXPECT_EQ(r.err, "missing.png: " + open_failure_text(dir.path(), "missing.png") + "\n" +
                       "zuveve.html " + sjis("を作成出来ません．") + "\n");
  EXPECT_EQ(r.exit_code, 3);
}
