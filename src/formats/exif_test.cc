/*
 * Tests the Exif JPEG reader on files built with TiffBuilder, exif_tiff and the JPEG segment
 * helpers, checking the report line, the facts and where faults are placed. The cases cover both
 * byte orders, the order in which dates are chosen and how the version and text tags are shown.
 * They also cover headers that are not TIFF, offsets and directories that leave the APP1 segment,
 * and first segments the reader declines.
 */
#include "formats/exif.h"

#include <gtest/gtest.h>

#include <functional>

#include "formats/camera_test_util.h"
#include "formats/jpeg.h"

namespace {

// "非差分ハフマン符号：基本ＤＣＴ方式 "
const std::string BASELINE =
    "\x94\xf1\x8d\xb7\x95\xaa\x83\x6e\x83\x74\x83\x7d\x83\x93\x95\x84\x8d\x86\x81\x46"
    "\x8a\xee\x96\x7b\x82\x63\x82\x62\x82\x73\x95\xfb\x8e\xae\x20";

// A quantisation segment, a baseline frame of three 8-bit components (reported as 24 bits), a scan
// whose 0xFF byte is followed by a stuffed zero, and then the end marker.
const std::string PICTURE = jpeg_segment(0xDB, std::string(65, '\x01')) +
                            jpeg_frame(0xC0, 640, 480) + jpeg_scan("\x11\xFF\x00\x22") +
                            JPEG_EOI_BYTES;

// IFD0 carries a changed date and the Exif directory a taken date; the report must show the taken
// one.
std::string camera_file(bool big) {
  return JPEG_SOI_BYTES +
         app1(exif_tiff(
             big,
             [](TiffBuilder& t) {
               t.add_ascii(0x010F, "Canon").add_ascii(0x0110, "PowerShot");
               t.add_ascii(0x0132, "2001:01:01 00:00:00");
             },
             [](TiffBuilder& t) {
               t.add(0x9000, 7, 4, "0220");
               t.add_ascii(0x9003, "2002:03:05 12:34:56");
             })) +
         PICTURE;
}

TEST(Exif, CameraFileInBothByteOrders) {
  for (bool big : {true, false}) {
    ProbeRun r = run_probe(probe_exif, camera_file(big));
    ASSERT_TRUE(r.taken);
    // BASELINE is the text expected between the text tags and the size.
    EXPECT_EQ(r.report,
              "t:\tExif(JPEG):\tExifVersion: 02.20\tExifDate: 2002:03:05 12:34:56\t"
              "Make: [Canon] Model: [PowerShot] " +
                  BASELINE + "640x480pixels 24bits\tOK\n");
    EXPECT_EQ(r.entry.format, Format::Exif);
    EXPECT_EQ(r.entry.width, 640);
    EXPECT_EQ(r.entry.height, 480);
    EXPECT_EQ(r.entry.status, Verdict::Ok);
  }
}

TEST(Exif, ReportLines) {
  struct Case {
    const char* what;
    std::string bytes;
    std::string report;
    Fault fault = Fault::None;  // met at the end of the file
  };
  // A big-endian Exif block; `rest` follows the APP1 segment and is just the end marker by
  // default.
  auto file = [](const Fill& ifd0, const Fill& exif, const std::string& rest = JPEG_EOI_BYTES) {
    return JPEG_SOI_BYTES + app1(exif_tiff(true, ifd0, exif)) + rest;
  };
  auto none = [](TiffBuilder&) {};
  const std::string HEAD = "t:\tExif(JPEG):\t";
  const Case cases[] = {
      {"digitized date when the original is absent",
       file([](TiffBuilder& t) { t.add_ascii(0x0132, "2001:01:01 00:00:00"); },
            [](TiffBuilder& t) { t.add_ascii(0x9004, "2003:04:05 06:07:08"); }),
       HEAD + "ExifDate: 2003:04:05 06:07:08\tOK\n"},
      {"IFD0 date when the Exif IFD has none",
       file([](TiffBuilder& t) { t.add_ascii(0x0132, "2001:01:01 00:00:00"); },
            [](TiffBuilder& t) { t.add(0x9000, 2, 4, "0210"); }),
       HEAD + "ExifVersion: 02.10\tExifDate: 2001:01:01 00:00:00\tOK\n"},
      {"no date at all", file(none, nullptr), HEAD + "OK\n"},
      {"blank date and blank version print nothing",
       file(none,
            [](TiffBuilder& t) {
              // The blank version and the blank date are each dropped, and no other date stands in
              // for the date.
              t.add(0x9000, 7, 4, "    ");
              t.add_ascii(0x9003, "    :  :     :  :  ");
            }),
       HEAD + "OK\n"},
      {"all-zero date is printed",
       file(none, [](TiffBuilder& t) { t.add_ascii(0x9003, "0000:00:00 00:00:00"); }),
       HEAD + "ExifDate: 0000:00:00 00:00:00\tOK\n"},
      {"version of a numeric type is not printed",
       file(none, [](TiffBuilder& t) { t.add(0x9000, 3, 2, "0220"); }), HEAD + "OK\n"},
      {"all six texts in order, short ones inside the entry, non-ASCII skipped",
       file(
           [](TiffBuilder& t) {
             // The entries are added out of order, yet the report keeps its own order; Model,
             // typed 7 (UNDEFINED), is left out.
             t.add_ascii(0x010D, "doc").add_ascii(0x010E, "desc").add_ascii(0x8298, "(c)");
             t.add_ascii(0x013B, "me").add(0x0110, 7, 3, "xyz").add_ascii(0x010F, "abc");
           },
           nullptr),
       HEAD + "Make: [abc] Artist: [me] Copyright: [(c)] ImageDescription: [desc] "
              "DocumentName: [doc] OK\n"},
      {"comments are written raw; application segments are not counted",
       file(none, nullptr,
            jpeg_segment(0xE2, "a") + jpeg_segment(0xE3, "b") + jpeg_segment(0xFE, "a\tb\r\n") +
                JPEG_EOI_BYTES),
       HEAD + "Comment: [a\tb\r\n]\tOK\n"},
      {"walk ends early", file(none, nullptr, jpeg_scan("\x01\x02")), HEAD + "BAD\n",
       Fault::NoEndMarker},
      {"restart markers", file(none, nullptr, jpeg_scan("\xFF\xD3") + JPEG_EOI_BYTES),
       HEAD + std::string(message_text(Language::Japanese, MessageId::JpegRestartInterval)) +
           "OK\n"},
  };
  for (const Case& c : cases) {
    ProbeRun r = run_probe(probe_exif, c.bytes);
    ASSERT_TRUE(r.taken) << c.what;
    EXPECT_EQ(r.report, c.report) << c.what;
    EXPECT_EQ(r.entry.fault, c.fault) << c.what;
    if (c.fault != Fault::None) {
      EXPECT_EQ(r.entry.fault_offset, c.bytes.size()) << c.what;
    }
  }
}

TEST(Exif, BadHeaderEndsAtOnce) {
  // A whole TIFF header follows the identifier in the file, yet lengths of 6 and 0 make the
  // payload 4 or 0 bytes long. The header is therefore read as cut, because the segment's length
  // bounds it and the file's length does not.
  const std::string TIFF_AFTER_IDENTIFIER("Exif\0\0II*\0\x08\0\0\0", 14);
  struct Case {
    std::string segment;
    Fault fault;  // met at the TIFF header, after SOI, APP1 and "Exif\0\0"
  } cases[] = {
      {app1("MX" + be16s(42) + be32s(8)), Fault::BadHeader},
      {app1("MM" + be16s(43) + be32s(8)), Fault::BadHeader},
      {app1("II*"), Fault::Truncated},  // header cut by the segment's end
      {std::string("\xFF\xE1\x00\x06", 4) + TIFF_AFTER_IDENTIFIER,
       Fault::Truncated},  // length below 8
      {std::string("\xFF\xE1\x00\x00", 4) + TIFF_AFTER_IDENTIFIER,
       Fault::Truncated},  // length below 2
  };
  for (const Case& c : cases) {
    ProbeRun r = run_probe(probe_exif, JPEG_SOI_BYTES + c.segment + PICTURE);
    ASSERT_TRUE(r.taken);
    EXPECT_EQ(r.report, "t:\tExif(JPEG):\tBAD\n");
    EXPECT_EQ(r.entry.status, Verdict::Bad);
    EXPECT_EQ(r.entry.fault, c.fault);
    // Offset 12 is 2 bytes of SOI, 4 of APP1 marker and length, and 6 of "Exif\0\0".
    EXPECT_EQ(r.entry.fault_offset, 12u);
  }
}

TEST(Exif, OffsetsOutsideTheSegmentGiveMissingFields) {
  // IFD0: Make whose text lies after the segment (in the file), Model
  // whose offset lies far outside, an Exif IFD pointer outside the segment.
  TiffBuilder t(false);
  // Make's text at 200 lies in the 300 trailing bytes, past the segment, while Model's offset and
  // the Exif pointer lie far beyond it; only Artist, stored inside its entry, is reported.
  t.add(0x010F, 2, 6, le32s(200)).add(0x0110, 2, 6, le32s(0xFFFFFFF0u));
  t.add_long(0x8769, 0x7FFFFFF0u).add_ascii(0x013B, "ok");
  std::string tiff = "II" + le16s(42) + le32s(8) + t.directory(8);
  std::string bytes = JPEG_SOI_BYTES + app1(tiff) + JPEG_EOI_BYTES + std::string(300, 'A');
  ProbeRun r = run_probe(probe_exif, bytes);
  ASSERT_TRUE(r.taken);
  EXPECT_EQ(r.report, "t:\tExif(JPEG):\tArtist: [ok] OK\n");
}

TEST(Exif, DirectoriesThatCannotBeWalked) {
  struct Case {
    const char* what;
    std::string tiff;
  };
  TiffBuilder t(true);
  t.add_ascii(0x010F, "Canon");
  std::string dir = t.directory(8);
  // 0x8001 read as a signed count is negative, and a count of 2 meets the segment's end after one
  // entry. None of these cases faults the file: the report is the bare OK line.
  const Case cases[] = {
      {"IFD0 outside the segment", "MM" + be16s(42) + be32s(0xFFFFFF00u) + dir},
      {"entry count read as negative", "MM" + be16s(42) + be32s(8) + be16s(0x8001) + dir.substr(2)},
      {"entry count beyond the segment",
       "MM" + be16s(42) + be32s(8) + be16s(2) + dir.substr(2, 12)},
      {"Exif IFD pointing at IFD0",
       [] {
         TiffBuilder s(true);
         // The Exif pointer leads back to IFD0, which is then read as the Exif directory and holds
         // no version or date.
         s.add_long(0x8769, 8);
         return "MM" + be16s(42) + be32s(8) + s.directory(8);
       }()},
  };
  for (const Case& c : cases) {
    ProbeRun r = run_probe(probe_exif, JPEG_SOI_BYTES + app1(c.tiff) + JPEG_EOI_BYTES);
    ASSERT_TRUE(r.taken) << c.what;
    EXPECT_EQ(r.report, "t:\tExif(JPEG):\tOK\n") << c.what;
  }
}

TEST(Exif, OnlyTheFirstSegmentCounts) {
  std::string tiff = exif_tiff(
      false, [](TiffBuilder& t) { t.add_ascii(0x010F, "X"); }, nullptr);
  std::string jfif_app0 =
      jpeg_segment(0xE0, std::string("JFIF\0\x01\x02\x00\x00\x01\x00\x01\0\0", 14));
  // None of these is taken: an APP0 comes first, an APP1's identifier is not "Exif", an identifier
  // is cut by the file's end, or an APP1 marker has no length.
  for (const std::string& bytes : {
           JPEG_SOI_BYTES + jfif_app0 + app1(tiff) + PICTURE,
           JPEG_SOI_BYTES + jpeg_segment(0xE1, "http://ns.adobe.com/xap/1.0/") + app1(tiff),
           JPEG_SOI_BYTES + jpeg_segment(0xE1, "Exit"),
           std::string("\xFF\xD8\xFF\xE1\x00\x10", 6) + "Exi",
           std::string("\xFF\xD8\xFF\xE1", 4),
       }) {
    ProbeRun r = run_probe(probe_exif, bytes);
    EXPECT_FALSE(r.taken);
    EXPECT_EQ(r.report, "");
  }
  // The JFIF file with an Exif segment second is the JPEG reader's.
  ProbeRun r = run_probe(probe_jpeg, JPEG_SOI_BYTES + jfif_app0 + app1(tiff) + PICTURE);
  // The bytes that the Exif reader declined are taken by probe_jpeg as JFIF.
  EXPECT_TRUE(r.taken);
  EXPECT_EQ(r.entry.format, Format::Jfif);
}

TEST(Exif, OtherModesPrintNothing) {
  // HTML mode prints no line, yet the facts are still filled.
  ProbeRun r = run_probe(probe_exif, camera_file(true), Mode::Html);
  ASSERT_TRUE(r.taken);
  EXPECT_EQ(r.report, "");
  EXPECT_EQ(r.entry.width, 640);
  EXPECT_EQ(r.entry.status, Verdict::Ok);
}

}  // namespace
