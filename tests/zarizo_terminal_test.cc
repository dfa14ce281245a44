// What a user sees: the program's texts in the encoding of the locale, and
// names and file bytes that cannot take over a terminal.
#include <gtest/gtest.h>

#include "platform/testing.h"
#include "program_runner.h"

namespace {

TEST(ZarizoLocale, OwnTextsFollowTheLocaleAndNamesKeepTheirBytes) {
  if (platform::testing::is_windows())
    GTEST_SKIP() << "on Windows the texts follow the console, not the locale";
  ScratchDir dir;
  const std::string name = "\xe5\x86\x99\xe7\x9c\x9f.txt";  // "写真.txt" in UTF-8
  dir.write(name, "hello");
  struct Case {
    const char* locale;
    std::string line;
  } cases[] = {
      {"C", name + ":\t " + sjis("画像ファイルではありません．") + "\n"},
      {"POSIX", name + ":\t " + sjis("画像ファイルではありません．") + "\n"},
      // A character set the program does not write: the Shift-JIS bytes.
      {"xx_YY.KOI8-R", name + ":\t " + sjis("画像ファイルではありません．") + "\n"},
      {"C.UTF-8", name + ":\t 画像ファイルではありません．\n"},
  };
  for (const Case& c : cases) {
    ProgramResult r = run_program_as("zarizo", {name}, dir.path(), "", c.locale);
    EXPECT_EQ(r.out, c.line) << c.locale;
  }
  // Messages on standard error too.
  ProgramResult r = run_program_as("zarizo", {"-x"}, dir.path(), "", "C.UTF-8");
  EXPECT_EQ(r.err, "不明なオプション．\n");
  EXPECT_EQ(r.exit_code, 3);
}

TEST(ZarizoTerminal, ControlBytesFromNamesAndFilesAreShownEscaped) {
  if (platform::testing::is_windows())
    GTEST_SKIP() << "names with control bytes cannot exist on Windows, and a console cannot be "
                    "captured as a pseudo-terminal can";
  ScratchDir dir;
  const std::string crafted = "a\x1b]0;owned\x07\nfake:\tPNG:\tOK.txt";
  dir.write(crafted, "hello");
  std::string seen;
  platform::testing::set_env("LC_ALL", "C");
  bool ran = platform::testing::run_on_terminal(
      std::string(PROGRAM_DIR) + "/zarizo" + platform::testing::executable_suffix(), {crafted},
      dir.path(), &seen);
  if (!ran) GTEST_SKIP() << "no pseudo-terminal on this system";
  EXPECT_EQ(seen, "a\\x1b]0;owned\\x07\\nfake:\tPNG:\tOK.txt:\t " +
                      sjis("画像ファイルではありません．") + "\n");
  // A pipe or a file gets every byte as it is.
  ProgramResult r = run_program_as("zarizo", {crafted}, dir.path());
  EXPECT_EQ(r.out, crafted + ":\t " + sjis("画像ファイルではありません．") + "\n");
}

TEST(ZarizoTerminal, C1ControlsAndInvalidBytesAreShownEscaped) {
  if (platform::testing::is_windows())
    GTEST_SKIP() << "a console cannot be captured as a pseudo-terminal can";
  // 0x9B (CSI) opens a control sequence on terminals that read C1 bytes:
  // "\x9b" "2J" clears the screen. In UTF-8 it is U+009B, C2 9B.
  struct Case {
    const char* locale;
    std::string name, seen;
  } cases[] = {
      {"C.UTF-8",
       "u\xc2\x9b"
       "2J\x9b[31m\xe5\x86\x99.txt",
       "u\\xc2\\x9b2J\\x9b[31m\xe5\x86\x99.txt:\t 画像ファイルではありません．\n"},
      {"C",
       "s\x9b"
       "2J\x95\x5c.txt",
       "s\\x9b2J\x95\x5c.txt:\t " + sjis("画像ファイルではありません．") + "\n"},
  };
  for (const Case& c : cases) {
    ScratchDir dir;
    dir.write(c.name, "hello");
    std::string seen;
    platform::testing::set_env("LC_ALL", c.locale);
    bool ran = platform::testing::run_on_terminal(
        std::string(PROGRAM_DIR) + "/zarizo" + platform::testing::executable_suffix(), {c.name},
        dir.path(), &seen);
    platform::testing::set_env("LC_ALL", nullptr);
    if (!ran) GTEST_SKIP() << "no pseudo-terminal on this system";
    EXPECT_EQ(seen, c.seen) << c.locale;
  }
}

}  // namespace
