// zarizo and diziv on JPEG (JFIF, JFXX), Exif and TIFF pictures: the
// sample pictures, damaged copies of them, and the Exif date in names and
// file times.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <ctime>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "platform/testing.h"
#include "program_runner.h"

namespace {

const std::string BASELINE = sjis("非差分ハフマン符号：基本ＤＣＴ方式 ");

TEST(ZarizoCamera, ReportsTheSamples) {
  ScratchDir dir;
  for (const char* name :
       {"sample-jfif.jpg", "sample-exif.jpg", "sample-le.tif", "sample-be.tif"}) {
    dir.write(name, read_sample(name));
  }
  // A JFXX file: the JFIF sample with its APP0 segment replaced.
  std::string jfif = read_sample("sample-jfif.jpg");
  std::string jfxx = "\xFF\xD8\xFF\xE0" + std::string("\x00\x08JFXX\0\x10", 8) + jfif.substr(20);
  dir.write("thumb.jpg", jfxx);
  ProgramResult r = run_program_as(
      "zarizo",
      {"sample-jfif.jpg", "thumb.jpg", "sample-exif.jpg", "sample-le.tif", "sample-be.tif"},
      dir.path());
  EXPECT_EQ(r.exit_code, 0);
  EXPECT_EQ(r.out,
            "sample-jfif.jpg:\tJPEG(JFIF):\tDensity X:1, Y:1 \tComment: [sample picture]\t" +
                BASELINE + "16x12pixels 24bits\tOK\n" +
                "thumb.jpg:\nJPEG(JFXX):\tThumb Nail (JPEG) Comment: [sample picture]\t" +
                BASELINE + "16x12pixels 24bits\tOK\n" +
                "sample-exif.jpg:\tExif(JPEG):\tExifVersion: 02.20\tExifDate: 2002:03:05 12:34:56\t"
                "Make: [Kamera] Model: [K-1] " +
                BASELINE + "16x12pixels 24bits\tOK\n" +
                "sample-le.tif:\tTIFF(LE):\t16x12pixels 24bits\tCompression: Uncompressed\tRGB\t"
                "ImageDescription: [sample picture] \tOK\n"
                "sample-be.tif:\tTIFF(BE):\t16x12pixels 24bits\tCompression: LZW\tRGB\t\tOK\n");
  EXPECT_EQ(r.err, "");
}

TEST(ZarizoCamera, DamagedCopiesNeverCrash) {
  // Every cut of each sample, and a copy with bytes turned to 0xFF: each
  // run ends normally with one line per file.
  ScratchDir dir;
  std::vector<std::string> names;
  for (const char* name :
       {"sample-jfif.jpg", "sample-exif.jpg", "sample-le.tif", "sample-be.tif"}) {
    std::string bytes = read_sample(name);
    ASSERT_FALSE(bytes.empty()) << name;
    for (size_t cut = 0; cut < bytes.size(); cut += 7) {
      std::string copy = std::to_string(names.size()) + ".pic";
      dir.write(copy, bytes.substr(0, cut));
      names.push_back(copy);
    }
    for (size_t at = 2; at < bytes.size(); at += 5) {
      std::string damaged = bytes;
      damaged[at] = '\xFF';
      std::string copy = std::to_string(names.size()) + ".pic";
      dir.write(copy, damaged);
      names.push_back(copy);
    }
  }
  ProgramResult r = run_program_as("zarizo", names, dir.path());
  EXPECT_EQ(r.exit_code, 0);
  EXPECT_EQ(r.err, "");
  // One line per file, apart from the marks and line breaks some formats
  // put inside their line.
  size_t lines = 0;
  for (char c : r.out) lines += c == '\n';
  EXPECT_GE(lines, names.size());
}

// Dates in names follow TZ: these tests run in UTC.
class DizivExifDate : public ::testing::Test {
 protected:
  void SetUp() override {
    // The Exif sample taken at an odd second.
    std::string bytes = read_sample("sample-exif.jpg");
    for (size_t at = bytes.find("12:34:56"); at != std::string::npos;
         at = bytes.find("12:34:56", at)) {
      bytes.replace(at, 8, "12:34:57");
    }
    dir_.write("IMG_0001.JPG", bytes);
    ASSERT_TRUE(platform::testing::set_file_time(dir_.path() + "/IMG_0001.JPG", OLD_TIME));
  }
  struct stat status(const std::string& name) const {
    struct stat sb {};
    stat((dir_.path() + "/" + name).c_str(), &sb);
    return sb;
  }

  static constexpr std::time_t OLD_TIME = 1000000000;  // 2001-09-09 01:46:40 UTC
  static constexpr std::time_t TAKEN = 1015331697;     // 2002-03-05 12:34:57 UTC
  ScopedTimeZone utc_{"UTC"};
  ScratchDir dir_;
};

TEST_F(DizivExifDate, DefaultSetsTheFileTimeAtEvenSecondsAndKeepsReadOnly) {
  namespace fs = std::filesystem;
  fs::permissions(dir_.path() + "/IMG_0001.JPG",
                  fs::perms::owner_write | fs::perms::group_write | fs::perms::others_write,
                  fs::perm_options::remove);
  ProgramResult r = run_program_as("diziv", {"IMG_0001.JPG"}, dir_.path());
  EXPECT_EQ(r.exit_code, 0);
  EXPECT_EQ(r.out, "[IMG_0001.JPG]->[20020305-IMG_0001-img16x12.JPG] ");
  struct stat sb = status("20020305-IMG_0001-img16x12.JPG");
  EXPECT_EQ(sb.st_mtime, TAKEN - 1);
  EXPECT_EQ(sb.st_mode & 0777, 0444u);
}

TEST_F(DizivExifDate, DateSourcesZeroAndOne) {
  struct Case {
    const char* option;
    const char* new_name;
  };
  const Case cases[] = {
      {"-D0", "20010909-IMG_0001-img16x12.JPG"},
      {"-D1", "20020305-IMG_0001-img16x12.JPG"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.option);
    ScratchDir dir;
    dir.write("IMG_0001.JPG", dir_.read("IMG_0001.JPG"));
    ASSERT_TRUE(platform::testing::set_file_time(dir.path() + "/IMG_0001.JPG", OLD_TIME));
    ProgramResult r = run_program_as("diziv", {c.option, "IMG_0001.JPG"}, dir.path());
    EXPECT_EQ(r.exit_code, 0);
    EXPECT_EQ(r.out, std::string("[IMG_0001.JPG]->[") + c.new_name + "] ");
    struct stat sb {};
    stat((dir.path() + "/" + c.new_name).c_str(), &sb);
    EXPECT_EQ(sb.st_mtime, OLD_TIME);
  }
}

}  // namespace

namespace {

// A picture that is not renamed keeps its time, whatever stopped it.
TEST_F(DizivExifDate, PictureNotRenamedKeepsItsTime) {
  struct Case {
    const char* what;
    std::vector<std::string> args;
    std::string input;
    std::string taken_name;  // a file that takes the new name, when set
    int exit_code;           // 2 only when the new name is another file's
  };
  const Case cases[] = {
      {"declined at the prompt", {"-V", "IMG_0001.JPG"}, "yn", "", 0},
      {"name taken", {"IMG_0001.JPG"}, "", "20020305-IMG_0001-img16x12.JPG", 2},
      {"the new name is its own", {"-f", "IMG_%4n", "IMG_0001.JPG"}, "", "", 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    if (!c.taken_name.empty()) dir_.write(c.taken_name, "someone else's");
    ProgramResult r = run_program_as("diziv", c.args, dir_.path(), c.input);
    EXPECT_EQ(r.exit_code, c.exit_code);
    EXPECT_TRUE(dir_.exists("IMG_0001.JPG"));
    EXPECT_EQ(status("IMG_0001.JPG").st_mtime, OLD_TIME);
    if (!c.taken_name.empty()) std::remove((dir_.path() + "/" + c.taken_name).c_str());
  }
}

}  // namespace
