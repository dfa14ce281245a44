// diziv runs renaming in one directory at the same time: each number is
// given out under the directory's lock, so none is given twice and the
// counter file never falls behind.
#include <gtest/gtest.h>

#include <cstdio>
#include <map>
#include <regex>
#include <set>
#include <sstream>
#include <thread>

#include "formats/camera_test_util.h"
#include "platform/platform.h"
#include "platform/testing.h"
#include "program_runner.h"

namespace {

// A small sound JPEG: JFIF, a baseline frame of 4x3 and a scan of two
// bytes.
std::string tiny_jpeg() {
  std::string app0 =
      jpeg_segment(0xE0, std::string("JFIF\0\x01\x02\x01\x00\x48\x00\x48\x00\x00", 14));
  return JPEG_SOI_BYTES + app0 + jpeg_frame(0xC0, 4, 3) + jpeg_scan("\x12\x34") + JPEG_EOI_BYTES;
}

std::string six_digits(int n) {
  char buf[16];
  std::snprintf(buf, sizeof buf, "%06d", n);
  return buf;
}

TEST(ConcurrentRuns, ThreeRunsOverTheSamePicturesNeverGiveANumberTwice) {
  ScratchDir dir;
  const int PICTURES = 300;
  std::set<std::string> bases;
  for (int i = 0; i < PICTURES; ++i) {
    char base[16];
    std::snprintf(base, sizeof base, "p%03d", i);
    bases.insert(base);
    dir.write(std::string(base) + ".jpg", tiny_jpeg());
  }

  std::vector<ProgramResult> runs =
      run_programs_at_once("diziv", {"-f", "N%n_%b", "*.jpg"}, dir.path(), 3);

  // Every rename a run reports, and nothing else: a picture another run
  // renamed before this one read it is said as a missing file (and makes
  // the exit code 2); a wait for the lock that passed one second is said.
  const std::regex pair(R"(\[(p\d{3}\.jpg)\]->\[(N\d{6}_p\d{3}\.jpg)\] )");
  std::map<std::string, std::string> renamed;  // new name -> old name
  // "pNNN.jpg: " and the system's text for a missing file.
  const std::regex picture_name(R"(p\d{3}\.jpg)");
  const std::string gone_text = ": " + open_failure_text(dir.path(), "p999.jpg");
  auto is_gone = [&](const std::string& line) {
    return line.size() > 8 && std::regex_match(line.substr(0, 8), picture_name) &&
           line.substr(8) == gone_text;
  };
  for (const ProgramResult& r : runs) {
    bool missed = false;
    std::string rest = std::regex_replace(r.out, pair, "");
    EXPECT_EQ(rest, "");
    for (auto it = std::sregex_iterator(r.out.begin(), r.out.end(), pair);
         it != std::sregex_iterator(); ++it)
      EXPECT_TRUE(renamed.emplace((*it)[2], (*it)[1]).second) << "given twice: " << (*it)[2];
    std::istringstream err(r.err);
    for (std::string line; std::getline(err, line);) {
      if (is_gone(line)) {
        missed = true;
      } else if (!line.empty()) {
        EXPECT_EQ(line, ".: another run is renaming here; waiting");
      }
    }
    EXPECT_EQ(r.exit_code, missed ? 2 : 0);
  }

  // Every picture exists once, under a number no other picture has; the
  // numbers run from 1 without a gap, and the counter file ends at the
  // highest.
  const std::regex made(R"(N(\d{6})_(p\d{3})\.jpg)");
  std::set<int> numbers;
  std::set<std::string> found_bases;
  for (const std::string& name : dir.list()) {
    if (name == "diziv.CNT") continue;
    std::smatch m;
    ASSERT_TRUE(std::regex_match(name, m, made)) << name;
    EXPECT_TRUE(numbers.insert(std::stoi(m[1])).second) << "number used twice: " << name;
    EXPECT_TRUE(found_bases.insert(m[2]).second) << "picture twice: " << name;
    EXPECT_EQ(renamed[name], m[2].str() + ".jpg");
  }
  EXPECT_EQ(found_bases, bases);
  ASSERT_EQ(numbers.size(), static_cast<size_t>(PICTURES));
  EXPECT_EQ(*numbers.begin(), 1);
  EXPECT_EQ(*numbers.rbegin(), PICTURES);
  EXPECT_EQ(dir.read("diziv.CNT"), "\"N%n_%b.%e\"\t\"-\"\t" + six_digits(PICTURES) + "\t\r\n");
  // Windows leaves its lock file, empty; POSIX locks the directory itself.
  EXPECT_EQ(platform::testing::exists(dir.path() + "/" + WINDOWS_LOCK_FILE),
            platform::testing::is_windows());
}

// A run that finds the lock held waits; past one second it says so, once,
// and renames when the lock is free.
TEST(ConcurrentRuns, ARunThatWaitsASecondSaysSoOnceAndGoesOn) {
  ScratchDir dir;
  dir.write("a.jpg", tiny_jpeg());
  dir.write("b.jpg", tiny_jpeg());
  // The test holds the lock as another run would.
  std::unique_ptr<platform::Directory> other_run;
  ASSERT_TRUE(platform::open_directory(dir.path(), &other_run).ok());
  bool taken = false;
  ASSERT_TRUE(other_run->try_lock("diziv.CNT", &taken).ok());
  ASSERT_TRUE(taken);
  std::thread release([&] {
    // Long enough for the program to start and then wait a second, also
    // under wine, whose programs start slowly.
    std::this_thread::sleep_for(
        std::chrono::milliseconds(platform::testing::is_windows() ? 5000 : 2500));
    other_run->unlock();
  });
  std::vector<ProgramResult> runs =
      run_programs_at_once("diziv", {"-f", "N%n_%b", "*.jpg"}, dir.path(), 1);
  release.join();
  EXPECT_EQ(runs[0].exit_code, 0);
  EXPECT_EQ(runs[0].out, "[a.jpg]->[N000001_a.jpg] [b.jpg]->[N000002_b.jpg] ");
  EXPECT_EQ(runs[0].err, ".: another run is renaming here; waiting\n\n\n");
}

// Windows locks a file beside the counter file: one that is not a regular
// file is no lock, said once, and the folder's pictures keep their names.
TEST(ConcurrentRuns, ALockFileThatIsNotAFileIsSaidOnce) {
  if (!platform::testing::is_windows())
    GTEST_SKIP() << "POSIX locks the directory itself: there is no lock file";
  ScratchDir dir;
  dir.write("a.jpg", tiny_jpeg());
  dir.write("b.jpg", tiny_jpeg());
  ASSERT_TRUE(platform::testing::make_directory(dir.path() + "/diziv.CNT.lck"));
  ProgramResult r = run_program_as("diziv", {"-f", "N%n_%b", "*.jpg"}, dir.path());
  EXPECT_EQ(r.exit_code, 2);
  EXPECT_EQ(r.out, "");
  EXPECT_EQ(r.err.substr(0, 3), ".: ");
  EXPECT_EQ(r.err.find('\n'), r.err.size() - 1) << r.err;
  EXPECT_EQ(platform::testing::list_dir(dir.path()),
            (std::vector<std::string>{"a.jpg", "b.jpg", WINDOWS_LOCK_FILE}));
}

}  // namespace
