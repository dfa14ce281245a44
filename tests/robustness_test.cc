// The programs over awkward names and files that change under them.
#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <thread>

#include "platform/testing.h"
#include "program_runner.h"

namespace {

const std::string NOT_PICTURE = ":\t " + sjis("画像ファイルではありません．") + "\n";

}  // namespace

TEST(Robustness, NamesWithBlanksShiftJisAndUtf8RoundTrip) {
  const std::string names[] = {
      "my photo.png",
      "\x83\x74\x83\x40\x83\x43\x83\x8b.png",  // "ファイル" in Shift-JIS
      "\xc3\xa9t\xc3\xa9.png",                 // "été" in UTF-8
  };
  ScratchDir dir;
  std::string png = tiny_png(4, 3);
  for (const auto& n : names) dir.write(n, png);
  std::vector<std::string> args(std::begin(names), std::end(names));

  ProgramResult info = run_utc("zarizo", args, dir.path());
  EXPECT_EQ(info.out,
            png_line(names[0], 4, 3) + png_line(names[1], 4, 3) + png_line(names[2], 4, 3));

  ProgramResult renamed = run_utc("diziv", {"-D0", "*"}, dir.path());
  EXPECT_EQ(renamed.exit_code, 0);
  std::vector<std::string> after = dir.list();
  ASSERT_EQ(after.size(), 4u);  // three pictures and the counter file
  for (const auto& n : after) {
    if (n != "diziv.CNT") {
      EXPECT_EQ(dir.read(n), png);
    }
  }

  ProgramResult restored = run_utc("diziv", {"-r", "*.png"}, dir.path());
  EXPECT_EQ(restored.exit_code, 0);
  std::vector<std::string> expected(args);
  expected.push_back("diziv.CNT");
  std::sort(expected.begin(), expected.end());
  EXPECT_EQ(dir.list(), expected);
}

TEST(Robustness, LongestNamesAreReportedAndNeverLost) {
  ScratchDir dir;
  std::string name = std::string(251, 'a') + ".png";  // 255 bytes, the file name limit
  std::string png = tiny_png(1, 1);
  dir.write(name, png);
  const std::string too_long = std::string(300, 'b') + ".png";
  ProgramResult info = run_utc("zarizo", {name, too_long}, dir.path());
  EXPECT_EQ(info.out, png_line(name, 1, 1));
  EXPECT_EQ(info.err, too_long + ": " + open_failure_text(dir.path(), too_long) + "\n");
  EXPECT_EQ(info.exit_code, 2);

  ProgramResult renamed = run_utc("diziv", {"-D0", name}, dir.path());
  EXPECT_EQ(renamed.exit_code, 0);
  int pictures = 0;
  for (const auto& n : dir.list()) {
    if (n == "diziv.CNT") continue;
    EXPECT_LE(n.size(), 255u);
    EXPECT_EQ(dir.read(n), png);
    ++pictures;
  }
  EXPECT_EQ(pictures, 1);
}

TEST(Robustness, FileGoneBeforeItsTurnIsPassedOver) {
  // The same picture named twice: after the first rename the second name
  // no longer exists; it is said, and the run goes on.
  ScratchDir dir;
  dir.write("a.png", tiny_png(2, 2));
  dir.write("b.png", tiny_png(3, 3));
  ProgramResult r = run_utc("diziv", {"-D0", "a.png", "a.png", "b.png"}, dir.path());
  EXPECT_EQ(r.exit_code, 2);
  EXPECT_EQ(r.err, "\na.png: " + open_failure_text(dir.path(), "a.png") + "\n\n");
  EXPECT_EQ(dir.list().size(), 3u);
  EXPECT_FALSE(dir.exists("a.png"));
  EXPECT_FALSE(dir.exists("b.png"));
}

TEST(Robustness, UnreadableFilesAndReadOnlyDirectories) {
  if (platform::testing::is_superuser()) GTEST_SKIP() << "permissions do not bind the superuser";
  if (platform::testing::is_windows())
    GTEST_SKIP() << "Windows guards a file from reading and a directory from writing only by "
                    "access lists, which the tests do not set";
  namespace fs = std::filesystem;
  ScratchDir dir;
  dir.write("secret.png", tiny_png(1, 1));
  fs::permissions(dir.path() + "/secret.png", fs::perms::none);
  dir.write("ro/a.png", tiny_png(2, 2));
  platform::testing::set_file_time(dir.path() + "/ro/a.png", 1015338607);  // 5 March 2002
  fs::permissions(dir.path() + "/ro", fs::perms::owner_read | fs::perms::owner_exec |
                                          fs::perms::group_read | fs::perms::group_exec |
                                          fs::perms::others_read | fs::perms::others_exec);

  ProgramResult info = run_utc("zarizo", {"secret.png", "ro/a.png"}, dir.path());
  EXPECT_EQ(info.out, png_line("a.png", 2, 2));
  EXPECT_EQ(info.err, "secret.png: Permission denied\n");
  EXPECT_EQ(info.exit_code, 2);

  ProgramResult renamed = run_utc("diziv", {"-D0", "ro/a.png", "secret.png"}, dir.path());
  EXPECT_EQ(renamed.exit_code, 2);
  EXPECT_EQ(renamed.out, "[a.png]->[20020305-a-img2x2.png] ");
  // The counter file that cannot be saved is said once; the file that
  // cannot be read is named; both with the system's reason.
  EXPECT_EQ(renamed.err,
            "diziv.CNT: Permission denied\nerrno: 13 Permission denied\n\n"
            "secret.png: Permission denied\n");
  EXPECT_TRUE(dir.exists("ro/a.png"));
  EXPECT_TRUE(dir.exists("secret.png"));
}

namespace {

std::string file_bytes(const std::string& path) {
  std::ifstream f(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(f), {});
}

}  // namespace

// A directory removed while its words are worked (here at the question
// before its first rename): its rename and each of its remaining words are
// said with the system's reason, and the run goes on with the next
// directory.
TEST(Robustness, DirectoryRemovedDuringTheRun) {
  ScratchDir dir, io;
  const std::string in = io.path() + "/in", err = io.path() + "/err";
  if (!platform::testing::make_fifo(in))
    GTEST_SKIP() << "no named pipe to answer the program's questions at a chosen moment";
  dir.write("sub/a.png", tiny_png(1, 1));
  dir.write("sub/b.png", tiny_png(2, 2));
  dir.write("c.png", tiny_png(3, 3));
  // Waits (boundlessly: a program that never asks fails the test anyway)
  // until standard error holds `question`.
  auto wait_for = [&](const char* question) {
    for (int i = 0; i < 3000 && file_bytes(err).find(question) == std::string::npos; ++i)
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
  };
  std::thread answer([&] {
    // Opens once the program opens its standard input.
    std::ofstream keys(in, std::ios::binary);
    wait_for("FORMAT ?");
    keys << "y" << std::flush;
    wait_for("Rename ?");
    std::filesystem::remove_all(dir.path() + "/sub");
    keys << "yy" << std::flush;
  });
  int code = platform::testing::run_process(
      std::string(PROGRAM_DIR) + "/diziv" + platform::testing::executable_suffix(),
      {"-V", "-f", "P%n", "sub/a.png", "sub/b.png", "c.png"}, dir.path(), in, io.path() + "/out",
      err);
  answer.join();
  EXPECT_EQ(code, 2);  // the pictures of the directory removed
  EXPECT_EQ(file_bytes(io.path() + "/out"),
            "Format: [P%n.%e] [a.png]->[P000001.png] [c.png]->[P000001.png] ");
  const std::string gone = std::strerror(ENOENT);
  EXPECT_EQ(file_bytes(err), "use this FORMAT ?: Yes/[No]:y\nRename ?: Yes/[No]:y\nerrno: 2 " +
                                 gone + "\nsub: " + gone + "\nRename ?: Yes/[No]:y\n");
  EXPECT_EQ(dir.list(), (std::vector<std::string>{"P000001.png", "diziv.CNT"}));
}
