/*
 * Checks that reading a picture from a file, through fill_file_entry or identify_open_file, gives
 * the same report line, verdict, width and size as identify_data gives for the same bytes held in
 * memory. Each test gets its own temporary directory, opened once in SetUp; put writes a file into
 * it and TearDown closes the directory before removing it. One test runs JFIF pictures on both
 * sides of MAP_THRESHOLD through one shared ReadBuffer; the other cuts a mapped file short after
 * it is opened.
 */
#include "driver/identify_file.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "formats/camera_test_util.h"
#include "formats/probe_test_util.h"
#include "platform/testing.h"

namespace {

namespace fs = std::filesystem;

// A JFIF picture whose scan holds `scan_bytes` entropy-coded bytes (with
// stuffed zeros), so that its size puts it on either side of the point
// where files are mapped rather than read.
std::string jfif_picture(uint32_t width, uint32_t height, size_t scan_bytes) {
  std::string scan;
  scan.reserve(scan_bytes);
  // The loop stops on scan.size(), not on i, because a stuffed pair adds two bytes at each i that
  // is a multiple of 97 (0, 97, 194, ...), so the scan can end one byte past scan_bytes.
  for (size_t i = 0; scan.size() < scan_bytes; ++i) {
    if (i % 97 == 0) {
      scan += "\xFF";
      scan += '\0';
    } else {
      // i * 7 % 255 stays within 0..254, so no unstuffed 0xFF byte is ever written into the scan.
      scan += static_cast<char>(i * 7 % 255);
    }
  }
  std::string app0 =
      jpeg_segment(0xE0, std::string("JFIF\0\x01\x02\x01\x00\x48\x00\x48\x00\x00", 14));
  return JPEG_SOI_BYTES + app0 + jpeg_frame(0xC0, width, height) + jpeg_scan(scan) + JPEG_EOI_BYTES;
}

class IdentifyFileTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = platform::testing::make_temp_dir("identify-");
    ASSERT_FALSE(dir_.empty());
    ASSERT_TRUE(platform::open_directory(dir_, &files_).ok());
  }
  void TearDown() override {
    // The directory is closed before its tree is removed.
    files_.reset();
    fs::remove_all(dir_);
  }

  std::string put(const std::string& name, const std::string& bytes) {
    std::string path = (fs::path(dir_) / name).string();
    std::ofstream(path, std::ios::binary) << bytes;
    return path;
  }
  // The report line the readers give for these bytes held in memory.
  std::string expected_report(const std::string& path, const std::string& bytes) {
    FileEntry entry;
    entry.name = path;
    Report report;
    identify_data(entry, Input(reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size()),
                  &report);
    return report.joined();
  }

  std::string dir_;
  std::unique_ptr<platform::Directory> files_;
};

TEST_F(IdentifyFileTest, OneBufferForSmallFilesBeforeAndAfterLargeOnes) {
  const size_t T = platform::InputFile::MAP_THRESHOLD;
  struct Case {
    const char* name;
    uint32_t width, height;
    size_t scan_bytes;
  } cases[] = {
      {"large1.jpg", 4000, 3000, 2 * T}, {"small1.jpg", 640, 480, 20000},
      {"tiny.jpg", 16, 16, 10},          {"large2.jpg", 3000, 2000, T + 100},
      {"small2.jpg", 320, 240, 30000},   {"edge.jpg", 800, 600, T - 300},
      {"small3.jpg", 100, 100, 500},     {"large3.jpg", 1024, 768, 3 * T},
  };
  // The cases alternate files above and below T, with edge.jpg just under it, so a small file read
  // after a large one must still be read right through the same buffer.
  platform::ReadBuffer buffer;
  for (const Case& c : cases) {
    std::string bytes = jfif_picture(c.width, c.height, c.scan_bytes);
    put(c.name, bytes);
    FileEntry entry;
    Report report;
    ASSERT_TRUE(fill_file_entry(entry, *files_, c.name, &report, buffer)) << c.name;
    EXPECT_EQ(report.joined(), expected_report(c.name, bytes)) << c.name;
    EXPECT_EQ(entry.status, Verdict::Ok) << c.name;
    EXPECT_EQ(entry.width, c.width) << c.name;
    EXPECT_EQ(entry.size, static_cast<int64_t>(bytes.size())) << c.name;
  }
}

TEST_F(IdentifyFileTest, PictureCutShortWhileMappedIsBadNotACrash) {
  if (platform::testing::is_windows())
    GTEST_SKIP() << "Windows refuses to shorten a file while it is mapped";
  // Opened (and mapped) whole, then cut in the middle of its scan before
  // the readers run: they find the scan without its end.
  std::string bytes = jfif_picture(4000, 3000, 3 * platform::InputFile::MAP_THRESHOLD);
  std::string path = put("cut.jpg", bytes);
  platform::ReadBuffer buffer;
  platform::InputFile file;
  platform::FileStatus st;
  ASSERT_TRUE(file.open(*files_, "cut.jpg", &st, &buffer).ok());
  const size_t kept = 100000;
  fs::resize_file(path, kept);

  FileEntry entry;
  Report report;
  // The head is still a JPEG, so identification succeeds; the expected report comes from the first
  // `kept` bytes, since the report describes what the file still holds, not what it held when
  // opened.
  ASSERT_TRUE(identify_open_file(entry, path, file, st, &report));
  EXPECT_EQ(report.joined(), expected_report(path, bytes.substr(0, kept)));
  EXPECT_EQ(entry.status, Verdict::Bad);  // BAD
  EXPECT_EQ(entry.width, 4000);
}

}  // namespace
