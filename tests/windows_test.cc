// The programs under the rules of Windows: line ends of text streams,
// device names, drives, Shift-JIS names whose second byte is "\". Cases
// that only Windows can show are skipped elsewhere, with the reason.
#include <gtest/gtest.h>

#include <cstdio>

#include "platform/platform.h"
#include "platform/testing.h"
#include "program_runner.h"

namespace {

using platform::testing::is_windows;

const std::string NOT_PICTURE_TEXT = ":\t " + sjis("画像ファイルではありません．");
// "表" in Shift-JIS: its second byte is "\\".
const std::string HYOU = "\x95\x5c";

TEST(Windows, RedirectedOutputHasTheLineEndsOfTextStreams) {
  ScratchDir dir;
  dir.write("a.png", tiny_png(3, 2));
  dir.write("none", "no picture");
  // Windows text streams end lines with CR LF, Linux ones with LF; the
  // bytes in between are the same.
  const std::string eol = is_windows() ? "\r\n" : "\n";
  ProgramResult r = run_program_as("zarizo", {"a.png", "none"}, dir.path());
  EXPECT_EQ(r.raw_out, "a.png:\tPNG:\t3x2pixels 8bits colors\tTrue Color\tNon-Interlaced\tOK" +
                           eol + "none" + NOT_PICTURE_TEXT + eol);
  r = run_program_as("zarizo", {"-x"}, dir.path());
  EXPECT_EQ(r.raw_err, sjis("不明なオプション．") + eol);
  // Files the program writes keep the bytes of their formats.
  r = run_program_as("diziv", {"-f", "P%n", "a.png"}, dir.path());
  EXPECT_EQ(r.raw_out, "[a.png]->[P000001.png] ");
  EXPECT_EQ(r.raw_err, eol);
  EXPECT_EQ(dir.read("diziv.CNT"), "\"P%n.%e\"\t000001\r\n");
}

TEST(Windows, DeviceNamesAreNoPictures) {
  // On Windows these name devices, with any extension and in any
  // directory ("not a regular file"); on Linux they are ordinary names of
  // missing files. Either way each is said with its reason, the exit code
  // is 2, and nothing waits on them.
  ScratchDir dir;
  const std::vector<std::string> devices = {"NUL",      "nul.png", "aux.png",    "CON",
                                            "com1.jpg", "LPT9",    "sub/prn.gif"};
  dir.write("sub/x.png", tiny_png(1, 1));
  std::string said;
  for (const std::string& word : devices) {
    size_t cut = word.find('/');
    std::string reason =
        cut == std::string::npos
            ? open_failure_text(dir.path(), word)
            : open_failure_text(dir.path() + "/" + word.substr(0, cut), word.substr(cut + 1));
    if (is_windows()) {
      EXPECT_EQ(reason, "not a regular file") << word;
    }
    said += word + ": " + reason + "\n";
  }
  for (const char* program : {"zarizo", "diziv", "zuveve"}) {
    ProgramResult r = run_program_as(program, devices, dir.path());
    EXPECT_EQ(r.exit_code, 2) << program;
    EXPECT_EQ(r.out, "") << program;
    EXPECT_EQ(r.err, said) << program;
  }
  EXPECT_EQ(dir.list(), std::vector<std::string>{"sub"});
}

// A name that the active code page cannot write ("café" under code page
// 932) is never taken for its best-fit stand-in ("cafe"), which may be
// another file: a directory entry found by a wildcard and a command-line
// word are each said and passed over.
TEST(Windows, NamesTheCodePageCannotWriteArePassedOver) {
  if (!is_windows() || platform::name_encoding() != platform::Encoding::ShiftJis)
    GTEST_SKIP() << "needs Windows with code page 932 (wine: LC_ALL=ja_JP.UTF-8 and the locale)";
  ScratchDir dir;
  ASSERT_TRUE(platform::testing::write_utf8_named(dir.path(), "caf\xc3\xa9.png", tiny_png(1, 1)));
  dir.write("cafe.png", tiny_png(2, 2));
  const std::string cannot = ": cannot be named in the active code page\n";

  ProgramResult r = run_program_as("zarizo", {"c*.png"}, dir.path());
  EXPECT_EQ(r.out, png_line("cafe.png", 2, 2));
  EXPECT_EQ(r.err, "caf?.png" + cannot);
  EXPECT_EQ(r.exit_code, 2);

  r = run_program_utf8("diziv", {"-f", "P%n", "caf\xc3\xa9.png", "cafe.png"}, dir.path());
  EXPECT_EQ(r.err, "caf?.png" + cannot + "\n");
  EXPECT_EQ(r.out, "[cafe.png]->[P000001.png] ");
  EXPECT_EQ(r.exit_code, 2);
  EXPECT_FALSE(dir.exists("cafe.png"));
}

TEST(Windows, ShiftJisNamesWhoseSecondByteIsABackslash) {
  if (!is_windows() || platform::name_encoding() != platform::Encoding::ShiftJis)
    GTEST_SKIP() << "needs Windows with code page 932 (wine: LC_ALL=ja_JP.UTF-8 and the locale)";
  ScratchDir dir;
  dir.write(HYOU + ".png", tiny_png(2, 2));
  dir.write(HYOU + "/" + HYOU + ".png", tiny_png(3, 3));
  // The 0x5C of "表" separates nothing: not in an argument, not in a
  // wildcard pattern; "?" stands for the whole character.
  ProgramResult r = run_program_as(
      "zarizo", {HYOU + ".png", HYOU + "\\" + HYOU + ".png", HYOU + "\\*.png", "?.png"},
      dir.path());
  EXPECT_EQ(r.out, png_line(HYOU + ".png", 2, 2) + png_line(HYOU + ".png", 3, 3) +
                       png_line(HYOU + ".png", 3, 3) + png_line(HYOU + ".png", 2, 2));

  r = run_program_as("diziv", {"-f", "%b_%n", HYOU + "\\" + HYOU + ".png"}, dir.path());
  EXPECT_EQ(r.exit_code, 0);
  EXPECT_EQ(r.out, "[" + HYOU + ".png]->[" + HYOU + "_000001.png] ");
  EXPECT_EQ(platform::testing::list_dir(dir.path() + "/" + HYOU),
            (std::vector<std::string>{"diziv.CNT", WINDOWS_LOCK_FILE, HYOU + "_000001.png"}));
}

TEST(Windows, DriveRootsAndDriveCurrentDirectories) {
  if (!is_windows()) GTEST_SKIP() << "drive letters are names of Windows";
  ScratchDir dir;
  const std::string drive = dir.path().substr(0, platform::drive_length(dir.path()));
  if (drive.empty()) GTEST_SKIP() << "the scratch directory is on no drive: " << dir.path();
  dir.write("a.png", tiny_png(1, 1));
  dir.write("sub/a.png", tiny_png(2, 2));
  // "C:a.png" is a.png in the current directory of drive C: here the
  // directory the program starts in.
  ProgramResult r =
      run_program_as("zarizo", {drive + "a.png", drive + "*.png"}, dir.path() + "/sub");
  EXPECT_EQ(r.out, png_line("a.png", 2, 2) + png_line("a.png", 2, 2));

  // "C:\\x.png" is x.png in the root of drive C, wherever the program starts.
  const std::string root_name =
      "pixtest-root-" + dir.path().substr(dir.path().find_last_of("\\/") + 1) + ".png";
  const std::string root_path = drive + "\\" + root_name;
  std::FILE* f = std::fopen(root_path.c_str(), "wb");
  if (f == nullptr) GTEST_SKIP() << "the root of " << drive << " is not writable";
  std::string png = tiny_png(4, 4);
  std::fwrite(png.data(), 1, png.size(), f);
  std::fclose(f);
  r = run_program_as("zarizo", {drive + "\\" + root_name, drive + "/" + root_name},
                     dir.path() + "/sub");
  std::remove(root_path.c_str());
  EXPECT_EQ(r.out, png_line(root_name, 4, 4) + png_line(root_name, 4, 4));
}

}  // namespace

namespace {

// A path longer than the system takes is reported with the system's text,
// and the run goes on with the next argument.
TEST(Windows, PathsLongerThanTheSystemTakes) {
  ScratchDir dir;
  dir.write("b.png", tiny_png(2, 2));
  const std::string long_dir(300, 'x');
  ProgramResult r =
      run_program_as("diziv", {"-f", "P%n", long_dir + "/a.png", "b.png"}, dir.path());
  EXPECT_EQ(r.exit_code, 2);
  EXPECT_EQ(r.out, "[b.png]->[P000001.png] ");
  ASSERT_EQ(r.err.rfind(long_dir + ": ", 0), 0u) << r.err;
  size_t line_end = r.err.find('\n');
  EXPECT_GT(line_end, long_dir.size() + 2);  // the system's text follows
  EXPECT_EQ(r.err.substr(line_end + 1), "\n");
  EXPECT_TRUE(dir.exists("P000001.png"));
}

}  // namespace

namespace {

// A picture that another program holds locked keeps its name; the message
// gives the system's text and the run goes on with the next picture.
TEST(Windows, APictureLockedByAnotherProgram) {
  ScratchDir dir;
  dir.write("a.png", tiny_png(1, 1));
  dir.write("b.png", tiny_png(2, 2));
  platform::testing::FileLock lock(dir.path() + "/a.png");
  if (!lock.locked()) GTEST_SKIP() << "no file locks that keep a file from being renamed here";
  ProgramResult r = run_program_as("diziv", {"-f", "P%n", "a.png", "b.png"}, dir.path());
  EXPECT_EQ(r.exit_code, 2);
  EXPECT_EQ(r.out, "[b.png]->[P000001.png] ");
  ASSERT_EQ(r.err.rfind("a.png: ", 0), 0u) << r.err;  // the system's text follows
  EXPECT_GT(r.err.find('\n'), std::string("a.png: ").size());
  EXPECT_TRUE(dir.exists("a.png"));
  EXPECT_TRUE(dir.exists("P000001.png"));
}

}  // namespace
