// What a user sees: the program's texts in the encoding of the locale, and
// names and file bytes that cannot take over a terminal.
#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "platform/testing.h"
#include "program_runner.h"

namespace {

// The language and encoding of the program's own texts by locale: C,
// POSIX, an unknown locale and a codeset other than UTF-8 keep the Japanese
// texts as Shift-JIS bytes; a Japanese locale has them in its encoding; any
// other UTF-8 locale gets English. Names and file bytes (the MAG comment
// is Shift-JIS in the file) never change, nor do format labels.
TEST(ZarizoLocale, OwnTextsFollowTheLocaleAndNamesKeepTheirBytes) {
  if (platform::testing::is_windows())
    GTEST_SKIP() << "on Windows the language follows the user interface, not the locale";
  ScratchDir dir;
  const std::string name = "\xe5\x86\x99\xe7\x9c\x9f.txt";  // "写真.txt" in UTF-8
  dir.write(name, "hello");
  for (const char* sample : {"sample.mag", "sample-jfif.jpg", "sample.bmp", "sample.png"})
    dir.write(sample, read_sample(sample));
  dir.write("P000001.png", read_sample("sample.png"));
  const std::string mag_comment = "PIXOLN" + std::string(13, ' ') + sjis("サンプル画像");

  struct Texts {
    std::string mag, jpeg, bmp, not_a_picture, unknown_option, exists_before, exists_after;
  };
  auto japanese = [](std::string (*encode)(const std::string&)) {
    return Texts{encode("400 ラインアナログ 16 色 "), encode("非差分ハフマン符号：基本ＤＣＴ方式 "),
                 encode("Windows 3.x 形式 "),         encode("画像ファイルではありません．"),
                 encode("不明なオプション．"),        encode("ファイル名 "),
                 encode(" は既に存在しています．")};
  };
  const Texts english = {"400 lines analog 16 colours ",
                         "non-differential Huffman: baseline DCT ",
                         "Windows 3.x format ",
                         "not a picture file.",
                         "unknown option.",
                         "the file name ",
                         " exists already."};
  const Texts shift_jis = japanese([](const std::string& s) { return sjis(s); });
  const Texts utf8 = japanese([](const std::string& s) { return s; });
  struct Case {
    const char* locale;
    const Texts& texts;
    bool if_installed;  // the row means what it says only where the locale exists
  } cases[] = {
      {"C", shift_jis, false},
      {"POSIX", shift_jis, false},
      {"", shift_jis, false},              // no locale at all
      {"xx_YY.KOI8-R", shift_jis, false},  // unknown to the system
      {"xx_YY.UTF-8", shift_jis, false},   // unknown too: the C rule, whatever its codeset
      {"ja_JP.UTF-8", utf8, true},
      {"C.UTF-8", english, true},
      {"en_US.UTF-8", english, true},
  };
  // LC_ALL is set for each run; the variables it would fall back to are
  // removed here and put back at the end.
  std::vector<std::pair<const char*, std::optional<std::string>>> saved;
  for (const char* variable : {"LC_MESSAGES", "LANG"}) {
    const char* value = std::getenv(variable);
    saved.emplace_back(variable, value ? std::optional<std::string>(value) : std::nullopt);
    platform::testing::set_env(variable, nullptr);
  }
  for (const Case& c : cases) {
    SCOPED_TRACE(c.locale);
    if (c.if_installed && !platform::testing::has_locale(c.locale)) continue;
    const Texts& t = c.texts;
    ProgramResult r = run_program_as(
        "zarizo", {"sample.mag", "sample-jfif.jpg", "sample.bmp", name}, dir.path(), "", c.locale);
    EXPECT_EQ(r.out, "sample.mag:\tMAG(PC98):\tComment: [" + mag_comment + "]\t" + t.mag +
                         "8x2pixels\n"
                         "sample-jfif.jpg:\tJPEG(JFIF):\tDensity X:1, Y:1 \tComment: [sample "
                         "picture]\t" +
                         t.jpeg + "16x12pixels 24bits\tOK\n" + "sample.bmp:\tBMP:\t" + t.bmp +
                         "10x7pixels 24bits\tX:2834 Y:2834 [pixels/meter]\tOK\n" + name + ":\t " +
                         t.not_a_picture + "\n");
    r = run_program_as("zarizo", {"-x"}, dir.path(), "", c.locale);
    EXPECT_EQ(r.err, t.unknown_option + "\n");
    EXPECT_EQ(r.exit_code, 3);
    // The new name is taken: said on standard error, and the line the pair
    // began ends there. The pair and --help are the same in every language.
    ScratchDir work;
    work.write("a.png", read_sample("sample.png"));
    work.write("P000001.png", read_sample("sample.png"));
    r = run_program_as("diziv", {"-f", "P%n", "a.png"}, work.path(), "", c.locale);
    EXPECT_EQ(r.out, "[a.png]->[P000001.png] ");
    EXPECT_EQ(r.err, t.exists_before + "P000001.png" + t.exists_after + "\n\n");
    EXPECT_EQ(r.exit_code, 2);
    EXPECT_EQ(run_program_as("zarizo", {"--help"}, dir.path(), "", c.locale).out,
              run_program_as("zarizo", {"--help"}, dir.path(), "", "C").out);
  }
  for (const auto& [variable, value] : saved)
    platform::testing::set_env(variable, value ? value->c_str() : nullptr);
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
       "u\\xc2\\x9b2J\\x9b[31m\xe5\x86\x99.txt:\t not a picture file.\n"},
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
