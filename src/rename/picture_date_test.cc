#include "rename/picture_date.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>

#include "platform/platform.h"
#include "platform/testing.h"

namespace {

TEST(ExifDate, ParsesTheFields) {
  struct Case {
    const char* text;
    int year, month, day, hour, minute, second;
  };
  const Case cases[] = {
      {"2002:03:05 12:34:56", 2002, 3, 5, 12, 34, 56},
      {"2002-03-05T12.34.56", 2002, 3, 5, 12, 34, 56},  // separators may be anything
      {"2002:3 :5  12:34:5 ", 2002, 3, 5, 12, 34, 5},   // a field ends at a non-digit
      {"2002:03:05", 2002, 3, 5, 0, 0, 0},              // missing fields are 0
      {"20021:03:05 12:34:567", 2002, 0, 0, 0, 0, 0},   // fields stay in their places
      {"", 0, 0, 0, 0, 0, 0},
  };
  for (const Case& c : cases) {
    std::tm t = parse_exif_date(c.text);
    EXPECT_EQ(t.tm_year + 1900, c.year) << c.text;
    EXPECT_EQ(t.tm_mon + 1, c.month) << c.text;
    EXPECT_EQ(t.tm_mday, c.day) << c.text;
    EXPECT_EQ(t.tm_hour, c.hour) << c.text;
    EXPECT_EQ(t.tm_min, c.minute) << c.text;
    EXPECT_EQ(t.tm_sec, c.second) << c.text;
    EXPECT_EQ(t.tm_isdst, -1) << c.text;
  }
}

// A file in a fresh directory, with a known time, for the date step.
class ExifDateFile : public ::testing::Test {
 protected:
  void SetUp() override {
    const char* old_tz = std::getenv("TZ");
    had_tz_ = old_tz != nullptr;
    if (had_tz_) old_tz_ = old_tz;
    // Central European time with summer time, without a zone database.
    // (The C runtime of Windows reads the zone and its summer time from
    // this but applies its own rules for the change; the dates below lie
    // where both agree.)
    platform::testing::set_env("TZ", "CET-1CEST,M3.5.0,M10.5.0/3");
    dir_ = platform::testing::make_temp_dir("exif_date");
    ASSERT_FALSE(dir_.empty());
    entry_.name = dir_ + "/IMG_0001.JPG";
    std::FILE* f = std::fopen(entry_.name.c_str(), "wb");
    ASSERT_NE(f, nullptr);
    std::fputs("picture", f);
    std::fclose(f);
    ASSERT_TRUE(platform::testing::set_file_time(entry_.name, OLD_TIME));
    ASSERT_TRUE(platform::to_local(OLD_TIME, &entry_.modified));
  }
  void TearDown() override {
    std::error_code ec;
    std::filesystem::permissions(entry_.name, std::filesystem::perms::owner_write,
                                 std::filesystem::perm_options::add, ec);
    std::filesystem::remove_all(dir_, ec);
    platform::testing::set_env("TZ", had_tz_ ? old_tz_.c_str() : nullptr);
  }

  // Applies a picture's date to the entry, then gives the file the time
  // that the entry keeps for after a rename. True when it kept one.
  bool apply(const char* date, DateSource date_source) {
    PictureFacts facts;
    facts.has_date = date != nullptr;
    if (date) facts.date = date;
    use_picture_date(entry_, facts, date_source);
    if (!entry_.has_taken_time) return false;
    std::unique_ptr<platform::Directory> dir;
    EXPECT_TRUE(platform::open_directory(dir_, &dir).ok());
    EXPECT_TRUE(set_file_time(*dir, "IMG_0001.JPG", entry_.taken_time).ok());
    return true;
  }

  struct stat file_stat() const {
    struct stat sb;
    stat(entry_.name.c_str(), &sb);
    return sb;
  }

  static std::time_t local_time(int y, int mo, int d, int h, int mi, int s) {
    std::tm t{};
    t.tm_year = y - 1900;
    t.tm_mon = mo - 1;
    t.tm_mday = d;
    t.tm_hour = h;
    t.tm_min = mi;
    t.tm_sec = s;
    t.tm_isdst = -1;
    return std::mktime(&t);
  }

  static constexpr std::time_t OLD_TIME = 1000000000;  // 2001-09-09
  std::string dir_;
  FileEntry entry_;
  bool had_tz_ = false;
  std::string old_tz_;
};

TEST_F(ExifDateFile, SourceTwoSetsNameDateAndFileTimeAtEvenSeconds) {
  EXPECT_TRUE(apply("2002:07:05 12:34:57", DateSource::ExifForNameAndTime));
  // A summer picture keeps its wall-clock hour.
  EXPECT_EQ(entry_.modified.tm_year, 102);
  EXPECT_EQ(entry_.modified.tm_mon, 6);
  EXPECT_EQ(entry_.modified.tm_mday, 5);
  EXPECT_EQ(entry_.modified.tm_hour, 12);
  EXPECT_EQ(entry_.modified.tm_min, 34);
  EXPECT_EQ(entry_.modified.tm_sec, 57);
  EXPECT_EQ(entry_.modified.tm_isdst, 1);
  EXPECT_EQ(file_stat().st_mtime, local_time(2002, 7, 5, 12, 34, 56));
}

TEST_F(ExifDateFile, ReadOnlyFileStaysReadOnly) {
  namespace fs = std::filesystem;
  fs::permissions(entry_.name,
                  fs::perms::owner_write | fs::perms::group_write | fs::perms::others_write,
                  fs::perm_options::remove);
  ASSERT_EQ(file_stat().st_mode & 0777, 0444u);
  apply("2002:01:05 08:00:00", DateSource::ExifForNameAndTime);
  EXPECT_EQ(file_stat().st_mtime, local_time(2002, 1, 5, 8, 0, 0));
  EXPECT_EQ(file_stat().st_mode & 0777, 0444u);
}

TEST_F(ExifDateFile, SourceOneChangesTheNameDateOnly) {
  EXPECT_FALSE(apply("2002:01:05 08:00:01", DateSource::ExifForName));
  EXPECT_EQ(entry_.modified.tm_year, 102);
  EXPECT_EQ(entry_.modified.tm_sec, 1);
  EXPECT_EQ(file_stat().st_mtime, OLD_TIME);
}

TEST_F(ExifDateFile, DatesAndSourcesThatChangeNothing) {
  struct Case {
    const char* what;
    const char* date;
    DateSource source;
  };
  const Case cases[] = {
      {"no date", nullptr, DateSource::ExifForNameAndTime},
      {"blank date", "    :  :     :  :  ", DateSource::ExifForNameAndTime},
      {"all-zero date", "0000:00:00 00:00:00", DateSource::ExifForNameAndTime},
      {"before 1970", "1969:12:31 23:59:59", DateSource::ExifForNameAndTime},
      {"source 0", "2002:01:05 08:00:00", DateSource::FileTime},
  };
  for (const Case& c : cases) {
    std::tm before = entry_.modified;
    EXPECT_FALSE(apply(c.date, c.source)) << c.what;
    EXPECT_EQ(std::mktime(&entry_.modified), std::mktime(&before)) << c.what;
    EXPECT_EQ(file_stat().st_mtime, OLD_TIME) << c.what;
  }
}

TEST_F(ExifDateFile, MissingFileIsAFailureToSetItsTime) {
  std::filesystem::remove(entry_.name);
  std::unique_ptr<platform::Directory> dir;
  ASSERT_TRUE(platform::open_directory(dir_, &dir).ok());
  platform::Result r = set_file_time(*dir, "IMG_0001.JPG", OLD_TIME);
  EXPECT_EQ(r.error, ENOENT);
  // The text is the system's: the C library's on Linux, the system's own
  // message on Windows.
  if (platform::testing::is_windows())
    EXPECT_FALSE(r.text.empty());
  else
    EXPECT_EQ(r.text, std::strerror(ENOENT));
}

}  // namespace
