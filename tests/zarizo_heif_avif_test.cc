// zarizo, diziv and zuveve on HEIF and AVIF pictures built here: the report
// lines, the Exif date in names, restore for each extension, the page.
#include <gtest/gtest.h>

#include <ctime>
#include <string>

#include "platform/testing.h"
#include "program_runner.h"

namespace {

std::string be32(uint32_t v) {
  return {static_cast<char>(v >> 24), static_cast<char>(v >> 16), static_cast<char>(v >> 8),
          static_cast<char>(v)};
}
std::string be16(uint32_t v) { return {static_cast<char>(v >> 8), static_cast<char>(v)}; }
std::string box(const std::string& type, const std::string& payload) {
  return be32(static_cast<uint32_t>(8 + payload.size())) + type + payload;
}
std::string full_box(const std::string& type, const std::string& payload) {
  return box(type, be32(0) + payload);
}

// A TIFF structure (big-endian) whose first directory holds a maker and
// the date, behind the Exif item's 4-byte offset and "Exif\0\0".
std::string exif_item(const std::string& date) {
  std::string make = "Kamera";
  make.resize(8, '\0');
  std::string when = date + std::string(1, '\0');  // 20 bytes
  uint32_t values = 8 + 2 + 2 * 12 + 4;
  std::string tiff = "MM" + be16(42) + be32(8) + be16(2) + be16(0x010F) + be16(2) + be32(7) +
                     be32(values) + be16(0x0132) + be16(2) + be32(20) + be32(values + 8) + be32(0) +
                     make + when;
  return be32(6) + std::string("Exif\0\0", 6) + tiff;
}

// A picture of 640 x 480 whose coded data and Exif item lie in "mdat";
// `cut` bytes are taken off the end of the file.
std::string heif(const std::string& major, const std::string& compatible, bool with_exif,
                 size_t cut = 0) {
  std::string data = with_exif ? exif_item("2021:05:06 07:08:09") : std::string("coded");
  std::string brands = box("ftyp", major + be32(0) + compatible);
  auto meta = [&](uint32_t data_at) {
    std::string items =
        box("infe", be32(2u << 24) + be16(1) + be16(0) + "hvc1" + std::string(1, '\0'));
    if (with_exif) {
      items += box("infe", be32(2u << 24) + be16(2) + be16(0) + "Exif" + std::string(1, '\0'));
    }
    std::string locations = "\x44\x40" + be16(1) + be16(1) + be16(0) + be16(0) + be32(0) + be16(1) +
                            be32(data_at) + be32(static_cast<uint32_t>(data.size()));
    if (with_exif) {
      locations[3] = 2;  // two items, the Exif item over the same bytes
      locations += be16(2) + be16(0) + be16(0) + be32(0) + be16(1) + be32(data_at) +
                   be32(static_cast<uint32_t>(data.size()));
    }
    std::string properties = box("ipco", full_box("ispe", be32(640) + be32(480)));
    std::string associations = full_box("ipma", be32(1) + be16(1) + "\x01\x81");
    return full_box("meta", box("hdlr", std::string(8, '\0') + "pict") + full_box("pitm", be16(1)) +
                                box("iloc", be32(1u << 24) + locations) +
                                full_box("iinf", be16(with_exif ? 2 : 1) + items) +
                                box("iprp", properties + associations));
  };
  uint32_t data_at = static_cast<uint32_t>(brands.size() + meta(0).size() + 8);
  std::string file = brands + meta(data_at) + box("mdat", data);
  return file.substr(0, file.size() - cut);
}

const std::string EXIF_ITEMS = "ExifDate: 2021:05:06 07:08:09\tMake: [Kamera] ";

TEST(ZarizoHeif, ReportLines) {
  ScratchDir dir;
  dir.write("photo.heic", heif("heic", "mif1heic", true));
  dir.write("web.avif", heif("avif", "mif1miafMA1B", false));
  dir.write("camera.hif", heif("mif1", "heixmif1", true));
  dir.write("cut.heic", heif("heic", "mif1heic", true, 3));
  ProgramResult r =
      run_program_as("zarizo", {"photo.heic", "web.avif", "camera.hif", "cut.heic"}, dir.path());
  EXPECT_EQ(r.out, "photo.heic:\tHEIF(heic):\t" + EXIF_ITEMS + "640x480pixels\tOK\n" +
                       "web.avif:\tAVIF(avif):\t640x480pixels\tOK\n" +
                       "camera.hif:\tHEIF(heix):\t" + EXIF_ITEMS + "640x480pixels\tOK\n" +
                       // the file ends inside "mdat": the extents run past its end
                       "cut.heic:\tHEIF(heic):\t640x480pixels\tBAD\n");
}

class DizivHeif : public ::testing::Test {
 protected:
  ScopedTimeZone utc_{"UTC"};
  ScratchDir dir_;
};

// The Exif date names the picture; restore gives each extension's old name
// back.
TEST_F(DizivHeif, RenamesByTheExifDateAndRestores) {
  struct Case {
    const char* name;
    std::string bytes;
    const char* new_name;
  } cases[] = {
      {"IMG_1.heic", heif("heic", "mif1heic", true), "20210506-IMG_1-img640x480.heic"},
      {"IMG_2.heif", heif("mif1", "mif1", true), "20210506-IMG_2-img640x480.heif"},
      {"IMG_3.HIF", heif("mif1", "heixmif1", true), "20210506-IMG_3-img640x480.HIF"},
      {"IMG_4.avif", heif("avif", "mif1", true), "20210506-IMG_4-img640x480.avif"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    dir_.write(c.name, c.bytes);
    ASSERT_TRUE(platform::testing::set_file_time(dir_.path() + "/" + c.name, 1000000000));
    ProgramResult r = run_program_as("diziv", {c.name}, dir_.path());
    EXPECT_EQ(r.exit_code, 0);
    EXPECT_EQ(r.out, std::string("[") + c.name + "]->[" + c.new_name + "] ");
    r = run_program_as("diziv", {"-r", c.new_name}, dir_.path());
    EXPECT_EQ(r.out, std::string("[") + c.new_name + "]->[" + c.name + "]\n");
    EXPECT_EQ(dir_.read(c.name), c.bytes);
  }
}

// A damaged picture (bytes after the last box) keeps its Exif date and
// gets the marker.
TEST_F(DizivHeif, DamagedPictureGetsBad) {
  dir_.write("cut.heic", heif("heic", "mif1heic", true) + "abc");
  ProgramResult r = run_program_as("diziv", {"cut.heic"}, dir_.path());
  EXPECT_EQ(r.out, "[cut.heic]->[20210506-cut-img640x480.bad.heic] ");
}

TEST(ZuveveHeif, PageShowsThePictures) {
  ScratchDir dir;
  dir.write("a.avif", heif("avif", "mif1", false));
  ProgramResult r = run_program_as("zuveve", {"a.avif"}, dir.path());
  EXPECT_EQ(r.exit_code, 0);
  EXPECT_NE(dir.read("zuveve.html")
                .find("<IMG SRC=\"a.avif\" ALT=\"a.avif\" WIDTH=\"640\" HIGHT=\"480\" "),
            std::string::npos);
}

}  // namespace
