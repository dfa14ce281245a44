// diziv over the pictures that carry their date or their size elsewhere
// than the older readers looked: every JPEG, Exif blocks after other
// segments, PNG eXIf chunks, TIFF and BigTIFF, camera RAW files. Each is
// renamed by the date it holds and the size of its full picture, and
// restored.
#include <gtest/gtest.h>

#include <algorithm>
#include <ctime>

#include "formats/camera_test_util.h"
#include "platform/testing.h"
#include "program_runner.h"

namespace {

// 5 March 2002, 14:30:07 UTC: the files' own time.
constexpr std::time_t MARCH_5_2002 = 1015338607;

const std::string ADOBE = jpeg_segment(0xEE, std::string("Adobe\0\x64\0\0\0\0\x01", 12));
const std::string PICTURE = jpeg_segment(0xDB, std::string(65, '\x01')) + jpeg_frame(0xC0, 64, 48) +
                            jpeg_scan("\x11") + JPEG_EOI_BYTES;
const std::string JFIF = jpeg_segment(0xE0, std::string("JFIF\0\x01\x02\x01\0\x48\0\x48\0\0", 14));

// A TIFF structure with a 160x120 first directory (plus `more` entries)
// and an Exif directory with the date taken and, when given, the
// full picture's pixel dimensions.
std::string camera_tiff(const Fill& more, uint32_t full_width = 0, uint32_t full_height = 0) {
  return exif_tiff(
      false,
      [&](TiffBuilder& t) {
        t.add_long(256, 160).add_long(257, 120);
        if (more) more(t);
      },
      [&](TiffBuilder& t) {
        t.add_ascii(0x9003, "2004:03:30 10:43:46");
        if (full_width != 0) t.add_long(0xA002, full_width).add_long(0xA003, full_height);
      });
}

std::string exif_block() { return app1(camera_tiff(nullptr)); }

// The PNG chunk with zero as its check value (never examined).
std::string png_chunk(const char* type, const std::string& data) {
  return be32s(static_cast<uint32_t>(data.size())) + type + data + be32s(0);
}

std::string png_with_exif() {
  std::string png = tiny_png(4, 3);
  return png.substr(0, png.size() - 12) + png_chunk("eXIf", camera_tiff(nullptr)) +
         png.substr(png.size() - 12);
}

std::string bigtiff() {
  std::string f = std::string("II\x2B\0\x08\0\0\0", 8) + le32s(16) + le32s(0) + le32s(2) + le32s(0);
  f += le16s(256) + le16s(3) + le32s(1) + le32s(0) + le32s(40) + le32s(0);
  f += le16s(257) + le16s(3) + le32s(1) + le32s(0) + le32s(30) + le32s(0);
  return f + le32s(0) + le32s(0);
}

TEST(DizivFormats, RenamesByTheDateAndFullSizeAndRestores) {
  ScopedTimeZone utc("UTC");
  ScratchDir dir;
  struct Case {
    const char* name;
    std::string bytes;
    const char* new_name;
  };
  auto reduced = [](TiffBuilder& t) { t.add_long(254, 1); };
  const Case cases[] = {
      {"adobe.jpg", JPEG_SOI_BYTES + ADOBE + PICTURE, "20020305-adobe-img64x48.jpg"},
      {"later.jpeg", JPEG_SOI_BYTES + ADOBE + exif_block() + PICTURE,
       "20040330-later-img64x48.jpeg"},
      {"jfif.jpg", JPEG_SOI_BYTES + JFIF + exif_block() + PICTURE, "20040330-jfif-img64x48.jpg"},
      {"exif.png", png_with_exif(), "20040330-exif-img4x3.png"},
      {"scan.tif", camera_tiff(nullptr, 3000, 2000), "20040330-scan-img160x120.tif"},
      {"big.tif", bigtiff(), "20020305-big-img40x30.tif"},
      {"raw.dng",
       camera_tiff([](TiffBuilder& t) { t.add(0xC612, 1, 4, "\x01\x04\0\0"); }, 3000, 2000),
       "20040330-raw-img3000x2000.dng"},
      {"raw.nef", camera_tiff(reduced, 3008, 2000), "20040330-raw-img3008x2000.nef"},
      {"raw.arw", camera_tiff(reduced, 6000, 4000), "20040330-raw-img6000x4000.arw"},
      {"raw.pef", camera_tiff(reduced, 4928, 3264), "20040330-raw-img4928x3264.pef"},
  };
  std::vector<std::string> names, new_names;
  for (const Case& c : cases) {
    dir.write(c.name, c.bytes);
    ASSERT_TRUE(platform::testing::set_file_time(dir.path() + "/" + c.name, MARCH_5_2002));
    names.push_back(c.name);
    new_names.push_back(c.new_name);
  }
  ProgramResult r = run_program_as("diziv", names, dir.path());
  EXPECT_EQ(r.exit_code, 0);
  std::string out;
  for (const Case& c : cases) out += std::string("[") + c.name + "]->[" + c.new_name + "] ";
  EXPECT_EQ(r.out, out);
  std::vector<std::string> listed = new_names;
  listed.push_back("diziv.CNT");
  std::sort(listed.begin(), listed.end());
  EXPECT_EQ(dir.list(), listed);

  std::vector<std::string> restore = {"-r"};
  restore.insert(restore.end(), new_names.begin(), new_names.end());
  r = run_program_as("diziv", restore, dir.path());
  EXPECT_EQ(r.exit_code, 0);
  std::vector<std::string> back = names;
  back.push_back("diziv.CNT");
  std::sort(back.begin(), back.end());
  EXPECT_EQ(dir.list(), back);
}

}  // namespace
