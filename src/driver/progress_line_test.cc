/*
 * Tests drive ProgressLine with a clock the test moves by hand (now_) and a Console writing into
 * two temporary files, which are read back byte for byte. A drawn status line appears as "\r" and
 * its text. Clearing it writes "\r", as many spaces as the text had bytes, and "\r" again.
 */
#include "driver/progress_line.h"

#include <gtest/gtest.h>

#include <cstdio>

namespace {

// Standard output and standard error as anonymous files, read back whole.
class ProgressTest : public ::testing::Test {
 protected:
  // tmpfile() gives null where no temporary file can be made.
  void SetUp() override {
    if (out_ == nullptr || err_ == nullptr) GTEST_SKIP() << "no anonymous files here";
  }
  void TearDown() override {
    if (out_ != nullptr) std::fclose(out_);
    if (err_ != nullptr) std::fclose(err_);
  }
  static std::string read(std::FILE* f) {
    // The same stream was written, so it is flushed and rewound before reading.
    std::fflush(f);
    std::rewind(f);
    std::string bytes;
    char buf[256];
    while (size_t n = std::fread(buf, 1, sizeof buf, f)) bytes.append(buf, n);
    return bytes;
  }
  ProgressLine line(bool shown) {
    // A ProgressLine is returned by value although its copy is deleted; C++17 elides the copy.
    return ProgressLine(console_, shown, platform::Encoding::Utf8, [this] { return now_; });
  }

  // The clock starts at 5000, so each line's start_ is 5000.
  int64_t now_ = 5000;
  // out_ and err_ are declared before console_, so both files exist before Console is built on
  // them.
  std::FILE* out_ = std::tmpfile();
  std::FILE* err_ = std::tmpfile();
  // Standard output is a terminal too: report lines clear the status line.
  Console console_{out_, err_, StreamStyle{platform::Encoding::Utf8, true},
                   StreamStyle{platform::Encoding::Utf8, true}};
};

// Traced: the update at 5000 comes after 0 ms, and the one at 6000 after exactly 1000 ms, so
// neither draws. At 6001 the line is drawn. At 6100 only 99 ms have passed since then, so it is
// skipped. At 6101 it is drawn again, and the destructor clears it.
TEST_F(ProgressTest, AfterASecondAtMostTenTimesASecondClearedAtTheEnd) {
  {
    ProgressLine p = line(true);
    p.update(1, 3, "");
    now_ += 1000;
    p.update(2, 3, "");  // not yet more than a second
    now_ += 1;
    p.update(2, 3, "sub");
    now_ += 99;
    p.update(3, 3, "sub");  // a tenth of a second has not passed
    now_ += 1;
    p.update(3, 3, "sub/deep");
  }
  const std::string first = "2 of 3 files  sub";
  const std::string second = "3 of 3 files  sub/deep";
  EXPECT_EQ(read(err_), "\r" + first + "\r" + std::string(first.size(), ' ') + "\r" + second +
                            "\r" + std::string(second.size(), ' ') + "\r");
  EXPECT_EQ(read(out_), "");
}

// Even five seconds later, a line not shown writes nothing.
TEST_F(ProgressTest, NothingWhereItIsNotShown) {
  {
    ProgressLine p = line(false);
    now_ += 5000;
    p.update(7, std::nullopt, "sub");
  }
  EXPECT_EQ(read(err_), "");
}

TEST_F(ProgressTest, OtherOutputClearsTheLineFirst) {
  ProgressLine p = line(true);
  now_ += 2000;
  p.update(4, std::nullopt, "a");
  // Writing to either stream first clears the status line on standard error; only the report
  // reaches standard output.
  console_.out(Report().text("report\n"));
  console_.err(Report().text("message\n"));
  p.finish();  // nothing left to clear
  const std::string shown = "4 files  a";
  const std::string blank = "\r" + std::string(shown.size(), ' ') + "\r";
  EXPECT_EQ(read(err_), "\r" + shown + blank + "message\n");
  EXPECT_EQ(read(out_), "report\n");
}

// The expected text is the same in Japanese, as these expectations show.
TEST(ProgressText, DirectoryCutToTheWidth) {
  EXPECT_EQ(progress_text(Language::Japanese, 12, 40, "photos", platform::Encoding::Utf8).joined(),
            "12 of 40 files  photos");
  EXPECT_EQ(
      progress_text(Language::Japanese, 1, std::nullopt, "", platform::Encoding::Utf8).joined(),
      "1 files  .");
  // "1 files  " leaves 11 bytes: 8 of the path and "...", no character
  // halved.
  EXPECT_EQ(progress_text(Language::Japanese, 1, std::nullopt, "abcdefghijkl",
                          platform::Encoding::Utf8, 20)
                .joined(),
            "1 files  abcdefgh...");
  // Only seven bytes of the path are kept: keeping the eighth would halve a character.
  EXPECT_EQ(progress_text(Language::Japanese, 1, std::nullopt, "abcdefg\xC3\xA9xyz",
                          platform::Encoding::Utf8, 20)
                .joined(),
            "1 files  abcdefg...");
}

}  // namespace
