/*
 * Builds JPEG files whose first segment is not JFIF or Exif and checks probe_other_jpeg's line,
 * format, verdict and fault offset. Later tests run probe_jpeg and identify to show where the date
 * comes from and which reader takes a file. BASELINE and LOSSLESS are the frame labels that the
 * expected lines carry for the 0xC0 and 0xC3 frames.
 */
#include "formats/other_jpeg.h"

#include <gtest/gtest.h>

#include "formats/camera_test_util.h"
#include "formats/exif.h"
#include "formats/jpeg.h"
#include "formats/probe.h"

namespace {

// "非差分ハフマン符号：基本ＤＣＴ方式 "
const std::string BASELINE =
    "\x94\xf1\x8d\xb7\x95\xaa\x83\x6e\x83\x74\x83\x7d\x83\x93\x95\x84\x8d\x86\x81\x46"
    "\x8a\xee\x96\x7b\x82\x63\x82\x62\x82\x73\x95\xfb\x8e\xae\x20";
// "非差分ハフマン符号：空間（シーケンシャル）可逆方式 "
const std::string LOSSLESS =
    "\x94\xf1\x8d\xb7\x95\xaa\x83\x6e\x83\x74\x83\x7d\x83\x93\x95\x84\x8d\x86\x81\x46"
    "\x8b\xf3\x8a\xd4\x81\x69\x83\x56\x81\x5b\x83\x50\x83\x93\x83\x56\x83\x83\x83\x8b"
    "\x81\x6a\x89\xc2\x8b\x74\x95\xfb\x8e\xae\x20";

// A DQT segment (0xDB) with 65 data bytes.
const std::string TABLES = jpeg_segment(0xDB, std::string(65, '\x01'));
// APP14 with 12 data bytes, 16 bytes with marker and length; the fault offsets below count on
// that.
const std::string ADOBE = jpeg_segment(0xEE, std::string("Adobe\0\x64\0\0\0\0\x01", 12));
// APP2 with 14 data bytes, 18 bytes in all.
const std::string ICC = jpeg_segment(0xE2, std::string("ICC_PROFILE\0\x01\x01", 14));
// The scan holds 0xFF 0x00, which the expected OK lines show is read as data, not as a marker.
const std::string PICTURE =
    TABLES + jpeg_frame(0xC0, 64, 48) + jpeg_scan("\x11\xFF\x00\x22") + JPEG_EOI_BYTES;

std::string camera_block(const char* taken) {
  // Exif APP1: Make in the first directory; in the Exif directory, version "0221" (type 7),
  // printed "02.21", and the date at 0x9003.
  return app1(exif_tiff(
      false, [](TiffBuilder& t) { t.add_ascii(0x010F, "Kodak"); },
      [taken](TiffBuilder& t) {
        t.add(0x9000, 7, 4, "0221");
        t.add_ascii(0x9003, taken);
      }));
}

TEST(OtherJpeg, ReportLines) {
  struct Case {
    const char* what;
    std::string bytes;
    std::string report;
    Format format;
    Fault fault;
    uint64_t offset;  // of the fault
  };
  // Offsets traced: SOI 2 + ADOBE 16 puts the bad DQT at 18. SOI 2 + ICC 18 + APP1 marker and
  // length 4 + "Exif\0\0" 6 puts the bad TIFF header at 30. The 19-byte frame puts the missing end
  // at the file's end, 37. The comment's tab is escaped only on the plain line, and a bad Exif
  // header ends the line at BAD with no walk.
  const Case cases[] = {
      {"Adobe APP14 first", JPEG_SOI_BYTES + ADOBE + PICTURE,
       "t:\tJPEG:\t" + BASELINE + "64x48pixels 24bits\tOK\n", Format::Jpeg, Fault::None, 0},
      {"tables right after SOI, a comment", JPEG_SOI_BYTES + jpeg_segment(0xFE, "a\tb") + PICTURE,
       "t:\tJPEG:\tComment: [a\\tb]\t" + BASELINE + "64x48pixels 24bits\tOK\n", Format::Jpeg,
       Fault::None, 0},
      {"lossless frame with an ICC profile",
       JPEG_SOI_BYTES + ICC + jpeg_frame(0xC3, 320, 240) + jpeg_scan("\x01") + JPEG_EOI_BYTES,
       "t:\tJPEG:\t" + LOSSLESS + "320x240pixels 24bits\tOK\n", Format::Jpeg, Fault::None, 0},
      {"an Exif block after an APP13: the Exif reader's line",
       JPEG_SOI_BYTES + jpeg_segment(0xED, "Photoshop 3.0") + camera_block("2005:09:22 19:30:46") +
           jpeg_segment(0xFE, "a\tb") + PICTURE,
       "t:\tExif(JPEG):\tExifVersion: 02.21\tExifDate: 2005:09:22 19:30:46\tMake: [Kodak] "
       "Comment: [a\tb]\t" +
           BASELINE + "64x48pixels 24bits\tOK\n",
       Format::Exif, Fault::None, 0},
      {"an Exif block whose TIFF header is no header",
       JPEG_SOI_BYTES + ICC + jpeg_segment(0xE1, std::string("Exif\0\0XX*\0\x08\0\0\0", 14)) +
           PICTURE,
       "t:\tExif(JPEG):\tBAD\n", Format::Exif, Fault::BadHeader, 2 + 18 + 4 + 6},
      {"an Exif block after the scan is not looked at",
       JPEG_SOI_BYTES + ADOBE + TABLES + jpeg_frame(0xC0, 64, 48) + jpeg_scan("\x11") +
           camera_block("2005:09:22 19:30:46") + JPEG_EOI_BYTES,
       "t:\tJPEG:\t" + BASELINE + "64x48pixels 24bits\tOK\n", Format::Jpeg, Fault::None, 0},
      {"a segment length past the end",
       JPEG_SOI_BYTES + ADOBE + std::string("\xFF\xDB\x40\x00\x01\x02", 6), "t:\tJPEG:\tBAD\n",
       Format::Jpeg, Fault::LengthPastEnd, 2 + 16},
      {"a length below two", JPEG_SOI_BYTES + std::string("\xFF\xEE\x00\x01", 4),
       "t:\tJPEG:\tBAD\n", Format::Jpeg, Fault::SizeOutOfRange, 2},
      {"no end marker", JPEG_SOI_BYTES + ADOBE + jpeg_frame(0xC0, 8, 8),
       "t:\tJPEG:\t" + BASELINE + "8x8pixels 24bits\tBAD\n", Format::Jpeg, Fault::NoEndMarker,
       2 + 16 + 19},
      {"the file ends in a marker", JPEG_SOI_BYTES + "\xFF", "t:\tJPEG:\tBAD\n", Format::Jpeg,
       Fault::Truncated, 2},
  };
  for (const Case& c : cases) {
    ProbeRun r = run_probe(probe_other_jpeg, c.bytes);
    ASSERT_TRUE(r.taken) << c.what;
    EXPECT_EQ(r.report, c.report) << c.what;
    EXPECT_EQ(r.entry.format, c.format) << c.what;
    EXPECT_EQ(r.entry.status, verdict_of(c.fault)) << c.what;
    EXPECT_EQ(r.entry.fault, c.fault) << c.what;
    EXPECT_EQ(r.entry.fault_offset, c.offset) << c.what;
  }
}

TEST(OtherJpeg, DateAndSizeInEveryMode) {
  std::string bytes = JPEG_SOI_BYTES + ADOBE + camera_block("2005:09:22 19:30:46") + PICTURE;
  for (Mode mode : {Mode::Info, Mode::Rename, Mode::Html}) {
    // Size and date are set in every mode; only Info prints a line.
    ProbeRun r = run_probe(probe_other_jpeg, bytes, mode);
    ASSERT_TRUE(r.taken);
    EXPECT_EQ(r.entry.width, 64);
    EXPECT_EQ(r.entry.height, 48);
    EXPECT_TRUE(r.entry.has_date);
    EXPECT_EQ(r.entry.date, "2005:09:22 19:30:46");
    // Original because the date comes from tag 0x9003.
    EXPECT_EQ(r.entry.date_origin, DateOrigin::Original);
    if (mode != Mode::Info) {
      EXPECT_EQ(r.report, "");
    }
  }
}

TEST(OtherJpeg, NotAJpeg) {
  // Refused: empty, SOI alone (3 bytes are needed), SOI followed by a non-0xFF byte, and a file
  // that starts with EOI.
  for (const std::string& bytes : {
           std::string(),
           std::string("\xFF\xD8", 2),
           std::string("\xFF\xD8\x00\x01", 4),
           std::string("\xFF\xD9\xFF\xDB", 4),
       }) {
    ProbeRun r = run_probe(probe_other_jpeg, bytes);
    EXPECT_FALSE(r.taken);
    EXPECT_EQ(r.report, "");
  }
}

// A JFIF file whose Exif block comes second is named by the block's date;
// its line stays the JFIF reader's.
TEST(OtherJpeg, JfifTakesTheDateOfALaterExifBlock) {
  // JFIF APP0 with units 1 (dots per inch) and density 0x48 = 72 both ways, as the line shows.
  std::string app0 = jpeg_segment(0xE0, std::string("JFIF\0\x01\x02\x01\0\x48\0\x48\0\0", 14));
  ProbeRun r =
      run_probe(probe_jpeg, JPEG_SOI_BYTES + app0 + camera_block("2004:03:30 10:43:46") + PICTURE);
  ASSERT_TRUE(r.taken);
  EXPECT_EQ(r.report, "t:\tJPEG(JFIF):\tDensity X:72, Y:72 [dots/inch]\t" + BASELINE +
                          "64x48pixels 24bits\tOK\n");
  EXPECT_EQ(r.entry.format, Format::Jfif);
  EXPECT_TRUE(r.entry.has_date);
  EXPECT_EQ(r.entry.date, "2004:03:30 10:43:46");

  // A date that starts with a blank is none.
  r = run_probe(probe_jpeg, JPEG_SOI_BYTES + app0 + camera_block("    :  :     :  :  ") + PICTURE);
  EXPECT_FALSE(r.entry.has_date);
}

// Every file the readers meet goes to the right one: the first segment's
// kind picks JFIF, Exif or the plain JPEG line.
TEST(OtherJpeg, DispatchKeepsTheFirstSegmentReaders) {
  std::string app0 = jpeg_segment(0xE0, std::string("JFIF\0\x01\x02\x00\0\x01\0\x01\0\0", 14));
  struct Case {
    std::string bytes;
    Format format;
  };
  const Case cases[] = {
      {JPEG_SOI_BYTES + app0 + PICTURE, Format::Jfif},
      {JPEG_SOI_BYTES + camera_block("2001:01:01 00:00:00") + PICTURE, Format::Exif},
      {JPEG_SOI_BYTES + ADOBE + PICTURE, Format::Jpeg},
      {JPEG_SOI_BYTES + ICC + camera_block("2001:01:01 00:00:00") + PICTURE, Format::Exif},
  };
  for (const Case& c : cases) {
    PictureFacts facts;
    ProbeContext ctx{Input(reinterpret_cast<const unsigned char*>(c.bytes.data()), c.bytes.size()),
                     "t", facts};
    // identify picks the reader; the APP2-first case still ends as Exif through the block found
    // after it.
    ASSERT_TRUE(identify(ctx));
    EXPECT_EQ(facts.format, c.format);
    EXPECT_EQ(facts.status, Verdict::Ok);
  }
}

}  // namespace
