// The program as a user starts it: names, options, arguments, directories.
#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>
#include <filesystem>

#include "core/version.h"
#include "core/version_text.h"
#include "platform/platform.h"
#include "platform/testing.h"
#include "program_runner.h"

namespace {

const std::string NOT_PICTURE = ":\t " + sjis("画像ファイルではありません．") + "\n";

}  // namespace

TEST(Zarizo, ReportsPicturesAndEverythingElse) {
  ScratchDir dir;
  dir.write("a.png", tiny_png(3, 2));
  dir.write("notes.txt", "hello");
  dir.write("empty", "");
  dir.write("prog.exe", "MZ" + tiny_png(1, 1));
  dir.write("sub/b.png", tiny_png(5, 4));
  ProgramResult r = run_program_as(
      "zarizo", {"a.png", "notes.txt", "empty", "prog.exe", "sub", "missing.png", "nodir/a.png"},
      dir.path());
  EXPECT_EQ(r.exit_code, 2);
  EXPECT_EQ(r.out, png_line("a.png", 3, 2) + "notes.txt" + NOT_PICTURE + "empty" + NOT_PICTURE +
                       "prog.exe" + NOT_PICTURE);
  // A directory is no regular file, a missing file or directory cannot be
  // read: each is said with the system's reason.
  EXPECT_EQ(r.err, "sub: " + std::string(std::strerror(EISDIR)) +
                       "\nmissing.png: " + open_failure_text(dir.path(), "missing.png") +
                       "\nnodir: " + open_failure_text(dir.path(), "nodir") + "\n");
}

TEST(Zarizo, EntersEachArgumentsDirectoryAndComesBack) {
  ScratchDir dir;
  dir.write("a.png", tiny_png(1, 1));
  dir.write("sub/deep/a.png", tiny_png(2, 2));
  dir.write("sub/a.png", tiny_png(3, 3));
  ProgramResult r = run_program_as(
      "zarizo", {"sub\\deep\\a.png", "a.png", "sub/a.png", dir.path() + "/sub/deep/a.png"},
      dir.path());
  // A "\\" separates directories on Windows only; on POSIX it is a byte of
  // the name, and no file of that name is here.
  std::string first = platform::testing::is_windows() ? png_line("a.png", 2, 2) : "";
  EXPECT_EQ(r.out,
            first + png_line("a.png", 1, 1) + png_line("a.png", 3, 3) + png_line("a.png", 2, 2));
  EXPECT_EQ(r.err,
            platform::testing::is_windows()
                ? ""
                : "sub\\deep\\a.png: " + open_failure_text(dir.path(), "sub\\deep\\a.png") + "\n");
}

TEST(Zarizo, DirectoryThatCannotBeEnteredIsPassedOver) {
  ScratchDir dir;
  dir.write("a.png", tiny_png(1, 1));
  std::unique_ptr<platform::Directory> none;
  const std::string missing =
      "nodir: " + platform::open_directory(dir.path() + "/nodir", &none).text + "\n";
  // The file part is not looked up elsewhere: a.png of the start directory
  // stays untouched.
  ProgramResult r = run_program_as("diziv", {"nodir/a.png"}, dir.path());
  EXPECT_EQ(r.exit_code, 2);
  EXPECT_EQ(r.out, "");
  EXPECT_EQ(r.err, missing);
  EXPECT_EQ(dir.list(), std::vector<std::string>{"a.png"});

  // Said once for all its words, wherever they stand; the others are worked.
  r = run_program_as("diziv", {"-f", "P%n", "nodir/a.png", "nodir/b.png", "a.png", "nodir/c.png"},
                     dir.path());
  EXPECT_EQ(r.exit_code, 2);
  EXPECT_EQ(r.out, "[a.png]->[P000001.png] ");
  EXPECT_EQ(r.err, missing + "\n");
  r = run_program_as("diziv", {"-r", "nodir/a.png", "nodir/b.png"}, dir.path());
  EXPECT_EQ(r.err, missing);
  r = run_program_as("zuveve", {"nodir/a.png", "nodir/b.png", "P000001.png"}, dir.path());
  EXPECT_EQ(r.exit_code, 2);
  EXPECT_EQ(r.err, missing);
  EXPECT_EQ(dir.list(), (std::vector<std::string>{"P000001.png", "diziv.CNT", "zuveve.html"}));
}

TEST(Zarizo, ExpandsWildcardsItself) {
  ScratchDir dir;
  dir.write("sub/b.PNG", tiny_png(2, 2));
  dir.write("sub/a.png", tiny_png(1, 1));
  dir.write("sub/.hidden.png", tiny_png(9, 9));
  dir.write("sub/c.txt", "x");
  dir.write("sub/d.png/inner.png", tiny_png(9, 9));  // a directory
  ProgramResult r = run_program_as("zarizo", {"sub/*.png", "sub/?.txt", "*.gif"}, dir.path());
  // A pattern that matches nothing is a word of its own: no such file.
  EXPECT_EQ(r.out, png_line("a.png", 1, 1) + png_line("b.PNG", 2, 2) + "c.txt" + NOT_PICTURE);
  EXPECT_EQ(r.err, "*.gif: " + open_failure_text(dir.path(), "*.gif") + "\n");
}

// A wildcard is expanded after the options are read: the names it matches
// are files, even one named like an option, and the template after -f is
// never a file, even one named like an option.
TEST(Zarizo, WildcardMatchesAreFiles) {
  ScratchDir dir;
  dir.write("-r", tiny_png(2, 1));
  dir.write("-x", "not an option");
  dir.write("a.png", tiny_png(1, 1));
  ProgramResult r = run_program_as("zarizo", {"*"}, dir.path());
  EXPECT_EQ(r.exit_code, 0);
  EXPECT_EQ(r.out, png_line("-r", 2, 1) + "-x" + NOT_PICTURE + png_line("a.png", 1, 1));
  EXPECT_EQ(r.err, "");

  r = run_program_as("zarizo", {"-f", "-f", "*.png"}, dir.path());
  EXPECT_EQ(r.exit_code, 0);
  EXPECT_EQ(r.out, png_line("a.png", 1, 1));
  EXPECT_EQ(r.err, "");
}

// After "--" every word is a file.
TEST(Zarizo, DoubleDashEndsTheOptions) {
  ScratchDir dir;
  dir.write("-r", tiny_png(2, 1));
  ProgramResult r = run_program_as("zarizo", {"--", "-r", "--help", "--"}, dir.path());
  EXPECT_EQ(r.exit_code, 2);
  EXPECT_EQ(r.out, png_line("-r", 2, 1));
  EXPECT_EQ(r.err, "--help: " + open_failure_text(dir.path(), "--help") +
                       "\n--: " + open_failure_text(dir.path(), "--") + "\n");
  // "--" alone names no file: nothing to do, and no banner.
  r = run_program_as("zarizo", {"--"}, dir.path());
  EXPECT_EQ(r.exit_code, 0);
  EXPECT_EQ(r.out + r.err, "");
}

TEST(Zarizo, BannerWithoutArguments) {
  ScratchDir dir;
  for (std::string name : {"zarizo", "diziv", "zuveve"}) {
    ProgramResult r = run_program_as(name, {}, dir.path());
    EXPECT_EQ(r.exit_code, 0);
    EXPECT_EQ(r.out, "");
    EXPECT_EQ(r.err, "Pixolan (" + name + ") Ver." + VERSION + "\nusage: " + name +
                         " [-i|-r|-o|-h] [-v|-V] [-u] [-D[1|2]] [-f format] file...\n");
  }
  // Options alone: no banner, nothing written anywhere.
  ProgramResult r = run_program_as("diziv", {"-D1"}, dir.path());
  EXPECT_EQ(r.exit_code, 0);
  EXPECT_EQ(r.out + r.err, "");
  EXPECT_TRUE(dir.list().empty());
}

TEST(Zarizo, ModeFollowsTheProgramNameInAnyCase) {
  ScratchDir dir;
  // Copies, as on Windows, where links need privileges.
  const std::string program = PROGRAM_DIR "/zarizo" + platform::testing::executable_suffix();
  const std::string other = "/other" + platform::testing::executable_suffix();
  ASSERT_TRUE(std::filesystem::copy_file(program, dir.path() + "/DIZIV.EXE"));
  ASSERT_TRUE(std::filesystem::copy_file(program, dir.path() + other));
  dir.write("pics/a.png", tiny_png(1, 1));
  // Started as DIZIV, -v shows the template and asks before anything else.
  ProgramResult r =
      run_program_as(dir.path() + "/DIZIV.EXE", {"-v", "a.png"}, dir.path() + "/pics", "n");
  EXPECT_EQ(r.exit_code, 1);
  EXPECT_EQ(r.out, "Format: [%D-%b-img%x.%e] ");
  EXPECT_EQ(r.err, "use this FORMAT ?: Yes/[No]:n\n");
  // Under another name the mode is Info.
  r = run_program_as(dir.path() + other, {"a.png"}, dir.path() + "/pics");
  EXPECT_EQ(r.out, png_line("a.png", 1, 1));
}

TEST(Zarizo, StartPromptShowsTheTemplateThatWillBeUsed) {
  ScratchDir dir;
  dir.write("a.png", tiny_png(1, 1));
  // End of input counts as no.
  ProgramResult r = run_program_as("diziv", {"-V", "-f", "abc", "a.png"}, dir.path());
  EXPECT_EQ(r.exit_code, 1);
  EXPECT_EQ(r.out, "Format: [abc.%e] ");
  EXPECT_EQ(r.err, "use this FORMAT ?: Yes/[No]:\n");
  EXPECT_EQ(dir.list(), std::vector<std::string>{"a.png"});
}

TEST(Zarizo, OptionErrorsStopBeforeAnyFile) {
  ScratchDir dir;
  dir.write("a.png", tiny_png(1, 1));
  const std::string unknown = sjis("不明なオプション．") + "\n";
  const std::string bad = sjis("不正なフォーマット．") + "\n";
  struct Case {
    std::string program;
    std::vector<std::string> args;
    int exit_code;
    std::string err;
  } cases[] = {
      {"zarizo", {"a.png", "-x"}, 3, unknown},
      {"diziv", {"a.png", "-"}, 3, unknown},
      {"diziv", {"a.png", "-f"}, 3, unknown},
      {"diziv", {"-f", "x", "a.png", "-f", "y"}, 0, sjis("フォーマットの数が多すぎます．") + "\n"},
      {"diziv", {"-f", "a<b", "a.png"}, 3, bad},
      {"zarizo", {"-f", "%b", "a.png"}, 3, bad},
      {"zuveve", {"-f", std::string(2000, 'n'), "a.png"}, 3, bad},
      // Long options match whole words; a switch takes no value.
      {"zarizo", {"a.png", "--hel"}, 3, unknown},
      {"zarizo", {"--help=yes", "a.png"}, 3, unknown},
      {"diziv", {"a.png", "--versions"}, 3, unknown},
      // The first of an error and --help counts.
      {"diziv", {"-x", "--help", "a.png"}, 3, unknown},
  };
  for (const Case& c : cases) {
    ProgramResult r = run_program_as(c.program, c.args, dir.path());
    EXPECT_EQ(r.exit_code, c.exit_code) << testing::PrintToString(c.args);
    EXPECT_EQ(r.out, "");
    EXPECT_EQ(r.err, c.err);
    EXPECT_EQ(dir.list(), std::vector<std::string>{"a.png"});
  }
}

TEST(Zarizo, HelpAndVersionOnStandardOutput) {
  ScratchDir dir;
  dir.write("a.png", tiny_png(1, 1));
  for (const char* name : {"zarizo", "diziv", "zuveve"}) {
    SCOPED_TRACE(name);
    ProgramResult r = run_program_as(name, {"--version", "a.png"}, dir.path());
    EXPECT_EQ(r.exit_code, 0);
    EXPECT_EQ(r.out, std::string("Pixolan (") + name + ") Ver." + VERSION + "\n" +
                         version_details(source_revision()));
    EXPECT_EQ(r.err, "");
    r = run_program_as(name, {"--help"}, dir.path());
    EXPECT_EQ(r.exit_code, 0);
    EXPECT_EQ(r.out.rfind(std::string("usage: ") + name, 0), 0u) << r.out;
    EXPECT_EQ(r.err, "");
  }
  // --help never renames anything; an unknown long option stays an error.
  EXPECT_TRUE(dir.exists("a.png"));
  ProgramResult r = run_program_as("zarizo", {"--frobnicate"}, dir.path());
  EXPECT_EQ(r.exit_code, 3);
  EXPECT_EQ(r.out, "");
  EXPECT_EQ(r.err, sjis("不明なオプション．") + "\n");
}
