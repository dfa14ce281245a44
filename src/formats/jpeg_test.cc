/*
 * Tests probe_jpeg by building whole files from SOI, segment, frame and scan helpers and checking
 * what each one makes the probe print and record. ReportLines walks one table of files that open
 * with a JFIF APP0, covering sound files and broken ones. For each, it compares the report line,
 * the fault, the verdict derived from that fault, and the fault's offset. The other tests cover
 * the JFXX thumbnail items, a second frame overriding the size in every mode, and inputs the probe
 * must decline without printing anything.
 */
#include "formats/jpeg.h"

#include <gtest/gtest.h>

#include "formats/camera_test_util.h"

namespace {

// "非差分ハフマン符号：基本ＤＣＴ方式 "
const std::string BASELINE =
    "\x94\xf1\x8d\xb7\x95\xaa\x83\x6e\x83\x74\x83\x7d\x83\x93\x95\x84\x8d\x86\x81\x46"
    "\x8a\xee\x96\x7b\x82\x63\x82\x62\x82\x73\x95\xfb\x8e\xae\x20";
// "非差分ハフマン符号：プログレッシブＤＣＴ方式 "
const std::string PROGRESSIVE =
    "\x94\xf1\x8d\xb7\x95\xaa\x83\x6e\x83\x74\x83\x7d\x83\x93\x95\x84\x8d\x86\x81\x46"
    "\x83\x76\x83\x8d\x83\x4f\x83\x8c\x83\x62\x83\x56\x83\x75\x82\x63\x82\x62\x82\x73"
    "\x95\xfb\x8e\xae\x20";
// Expected once in the line when scan data holds restart markers; a DRI segment by itself adds
// nothing.
const std::string RESTART_NOTE(message_text(Language::Japanese, MessageId::JpegRestartInterval));

// APP0 payload: "JFIF\0", two version bytes, the unit byte, X and Y density as 16-bit big-endian
// values, thumbnail width and height bytes, then three bytes per thumbnail pixel; tw=2, th=3 adds
// 18 bytes of 0x55.
std::string jfif_app0(unsigned units, unsigned x, unsigned y, unsigned tw = 0, unsigned th = 0) {
  std::string p = std::string("JFIF\0\x01\x02", 7) + static_cast<char>(units) + be16s(x) +
                  be16s(y) + static_cast<char>(tw) + static_cast<char>(th) +
                  std::string(3 * tw * th, '\x55');
  return jpeg_segment(0xE0, p);
}

// A 0xDB and a 0xC4 segment that the probe walks over without printing anything; cutting these
// bytes at 30 leaves the first segment's length pointing past the end of the file.
const std::string TABLES =
    jpeg_segment(0xDB, std::string(65, '\x01')) + jpeg_segment(0xC4, std::string(20, '\x00'));
// The FF 00 pair inside the data must not be taken for a marker, or the scan would end early.
const std::string SCAN = jpeg_scan("\x12\x34\xFF\x00\x56");

// SOI, a JFIF APP0 with 72 dpi, then the given segments.
std::string jfif(const std::string& rest) { return JPEG_SOI_BYTES + jfif_app0(1, 72, 72) + rest; }
// The line opening that jfif() produces: unit 1 prints "[dots/inch]" after the two densities.
const std::string JFIF_HEAD = "t:\tJPEG(JFIF):\tDensity X:72, Y:72 [dots/inch]\t";

TEST(Jpeg, ReportLines) {
  struct Case {
    const char* what;
    std::string bytes;
    std::string report;
    Fault fault;
    size_t offset;  // of the fault; AT_END for the end of the file
  };
  // Offset of the first byte after SOI and the APP0, where most of the broken cases expect their
  // fault.
  const size_t APP0_END = jfif("").size();
  // The file size differs from case to case, so this value is mapped to c.bytes.size() at check
  // time.
  const size_t AT_END = SIZE_MAX;
  // Unit 0 prints a bare space after the density, unit 2 prints "[dots/cm]", and unit 7 prints
  // nothing. A 0x3 thumbnail is not reported. One APP1 segment is not counted, but two application
  // segments print their count as 02. A length below 2 in APP0 expects BadMarker at 4, while the
  // same fault later expects SizeOutOfRange. The short 0xC1 payload 08 00 05 gives height 5 and
  // leaves width and component count at 0, hence "0x5pixels 0bits".
  const Case cases[] = {
      {"sound baseline picture", jfif(TABLES + jpeg_frame(0xC0, 640, 480) + SCAN + JPEG_EOI_BYTES),
       JFIF_HEAD + BASELINE + "640x480pixels 24bits\tOK\n", Fault::None, 0},
      {"density unit 0, a thumbnail",
       JPEG_SOI_BYTES + jfif_app0(0, 1, 1, 2, 3) + jpeg_frame(0xC0, 2, 2) + SCAN + JPEG_EOI_BYTES,
       "t:\tJPEG(JFIF):\tDensity X:1, Y:1 \tThumb Nail 2x3 " + BASELINE + "2x2pixels 24bits\tOK\n",
       Fault::None, 0},
      {"dots per cm, no thumbnail for 0x3",
       JPEG_SOI_BYTES + jfif_app0(2, 40, 41, 0, 3) + JPEG_EOI_BYTES,
       "t:\tJPEG(JFIF):\tDensity X:40, Y:41 [dots/cm]\tOK\n", Fault::None, 0},
      {"unknown unit prints nothing", JPEG_SOI_BYTES + jfif_app0(7, 40, 41) + JPEG_EOI_BYTES,
       "t:\tJPEG(JFIF):\tDensity X:40, Y:41 OK\n", Fault::None, 0},
      {"comment with TAB, CR and LF escaped", jfif(jpeg_segment(0xFE, "a\tb\r\n") + JPEG_EOI_BYTES),
       JFIF_HEAD + "Comment: [a\\tb\\r\\a]\tOK\n", Fault::None, 0},
      {"one APP1 segment is not counted",
       jfif(jpeg_segment(0xE1, std::string("Exif\0\0", 6)) + JPEG_EOI_BYTES), JFIF_HEAD + "OK\n",
       Fault::None, 0},
      {"two application segments are",
       jfif(jpeg_segment(0xE1, "x") + jpeg_segment(0xED, "y") + JPEG_EOI_BYTES),
       JFIF_HEAD + "Additional Application Data Segment(02)\tOK\n", Fault::None, 0},
      {"restart markers noted once, DRI alone adds nothing",
       jfif(jpeg_segment(0xDD, be16s(4)) + jpeg_frame(0xC0, 8, 8) +
            jpeg_scan("\x01\xFF\xD0\x02\xFF\xD1\x03\xFF\xD2") + JPEG_EOI_BYTES),
       JFIF_HEAD + BASELINE + "8x8pixels 24bits\t" + RESTART_NOTE + "OK\n", Fault::None, 0},
      {"progressive: segments between scans are walked, both frames printed",
       jfif(jpeg_frame(0xC2, 16, 8) + SCAN + jpeg_segment(0xC4, "hh") + SCAN +
            jpeg_frame(0xC0, 9, 7) + JPEG_EOI_BYTES),
       JFIF_HEAD + PROGRESSIVE + "16x8pixels 24bits\t" + BASELINE + "9x7pixels 24bits\tOK\n",
       Fault::None, 0},
      {"file ends in scan data", jfif(jpeg_frame(0xC0, 1, 1) + SCAN),
       JFIF_HEAD + BASELINE + "1x1pixels 24bits\tBAD\n", Fault::NoEndMarker, AT_END},
      {"file ends inside a segment", jfif(TABLES.substr(0, 30)), JFIF_HEAD + "BAD\n",
       Fault::LengthPastEnd, APP0_END},
      {"file ends right after APP0", jfif(""), JFIF_HEAD + "BAD\n", Fault::NoEndMarker, APP0_END},
      {"file ends after one byte of a marker", jfif("\xFF"), JFIF_HEAD + "BAD\n", Fault::Truncated,
       APP0_END},
      {"EOI right after the scan header", jfif(SCAN.substr(0, 14) + JPEG_EOI_BYTES),
       JFIF_HEAD + "OK\n", Fault::None, 0},
      {"EOI followed by more bytes", jfif(JPEG_EOI_BYTES + "\x00\x00trailing"), JFIF_HEAD + "OK\n",
       Fault::None, 0},
      {"segment length below 2", jfif(std::string("\xFF\xDB\x00\x01", 4) + JPEG_EOI_BYTES),
       JFIF_HEAD + "BAD\n", Fault::SizeOutOfRange, APP0_END},
      {"marker without 0xFF", jfif(std::string("\x00\xD9\x00\x04xx", 6) + JPEG_EOI_BYTES),
       JFIF_HEAD + "BAD\n", Fault::BadMarker, APP0_END},
      {"fill bytes before markers, in and out of scan data",
       jfif("\xFF\xFF" + TABLES + SCAN + "\xFF\xFF\xFF" + JPEG_EOI_BYTES), JFIF_HEAD + "OK\n",
       Fault::None, 0},
      {"APP0 too short for its fields: none printed, the walk goes on after it",
       JPEG_SOI_BYTES + jpeg_segment(0xE0, std::string("JFIF\0", 5)) + JPEG_EOI_BYTES,
       "t:\tJPEG(JFIF):\tOK\n", Fault::None, 0},
      {"APP0 length below 2", JPEG_SOI_BYTES + std::string("\xFF\xE0\x00\x00JFIF\0", 9),
       "t:\tJPEG(JFIF):\tBAD\n", Fault::BadMarker, 4},
      {"short frame header reads missing bytes as 0",
       jfif(jpeg_segment(0xC1, std::string("\x08\x00\x05", 3)) + JPEG_EOI_BYTES),
       JFIF_HEAD +
           "\x94\xf1\x8d\xb7\x95\xaa\x83\x6e\x83\x74\x83\x7d\x83\x93\x95\x84\x8d\x86\x81\x46"
           "\x8a\x67\x92\xa3\x83\x56\x81\x5b\x83\x50\x83\x93\x83\x56\x83\x83\x83\x8b\x82\x63"
           "\x82\x62\x82\x73\x95\xfb\x8e\xae\x20" +
           "0x5pixels 0bits\tOK\n",
       Fault::None, 0},
      {"APP0 length past the end of the file",
       JPEG_SOI_BYTES + "\xFF\xE0" + be16s(0x100) + std::string("JFIF\0\x01\x02\x01", 8) +
           be16s(72) + be16s(72) + std::string(2, '\0') + JPEG_EOI_BYTES,
       JFIF_HEAD + "BAD\n", Fault::LengthPastEnd, 2},
      {"file ends inside the length of a marker in scan data",
       jfif(jpeg_frame(0xC0, 1, 1) + jpeg_scan("\x12\xFF\xC4\x00")),
       JFIF_HEAD + BASELINE + "1x1pixels 24bits\tBAD\n", Fault::Truncated,
       jfif(jpeg_frame(0xC0, 1, 1) + jpeg_scan("\x12")).size()},
  };
  for (const Case& c : cases) {
    // run_probe returns whether the probe took the file, the text it reported, and the filled
    // entry.
    ProbeRun r = run_probe(probe_jpeg, c.bytes);
    ASSERT_TRUE(r.taken) << c.what;
    EXPECT_EQ(r.report, c.report) << c.what;
    // Only the fault is listed per case; the expected status comes from verdict_of, so None must
    // map to the OK verdict and the faults to BAD.
    EXPECT_EQ(r.entry.status, verdict_of(c.fault)) << c.what;
    EXPECT_EQ(r.entry.fault, c.fault) << c.what;
    // The offset is meaningful only with a fault, so sound cases leave it at 0 and it goes
    // unchecked.
    if (c.fault != Fault::None) {
      EXPECT_EQ(r.entry.fault_offset, c.offset == AT_END ? c.bytes.size() : c.offset) << c.what;
    }
    // Every case carries a JFIF APP0, including the one too short for its fields, so the format is
    // always Jfif.
    EXPECT_EQ(r.entry.format, Format::Jfif) << c.what;
  }
}

TEST(Jpeg, Jfxx) {
  struct Case {
    std::string extension;
    std::string items;
  };
  // The first extension byte chooses the item. 0x10 reports a JPEG thumbnail. 0x11 and 0x13 read
  // width and height bytes followed by one or three bytes per pixel, so 4x3 needs 12 bytes and 2x1
  // needs 6. 0x12 prints nothing, and 0x11 without its height byte prints nothing.
  const Case cases[] = {
      {std::string("\x10", 1) + "thumb", "Thumb Nail (JPEG) "},
      {std::string("\x11\x04\x03", 3) + std::string(12, '\0'), "Thumb Nail (1byte/pixel) 4x3 "},
      {std::string("\x13\x02\x01", 3) + std::string(6, '\0'), "Thumb Nail (3byte/pixel) 2x1 "},
      {std::string("\x12", 1), ""},
      {std::string("\x11\x04", 2), ""},  // segment too short for the size
  };
  for (const Case& c : cases) {
    std::string bytes = JPEG_SOI_BYTES +
                        jpeg_segment(0xE0, std::string("JFXX\0", 5) + c.extension) +
                        jpeg_frame(0xC0, 3, 4) + SCAN + JPEG_EOI_BYTES;
    ProbeRun r = run_probe(probe_jpeg, bytes);
    ASSERT_TRUE(r.taken);
    EXPECT_EQ(r.report, "t:\nJPEG(JFXX):\t" + c.items + BASELINE + "3x4pixels 24bits\tOK\n");
    EXPECT_EQ(r.entry.format, Format::Jfxx);
  }
}

// With two frames, the later one (30x20) decides the entry's size, whatever the mode.
TEST(Jpeg, SecondFrameGivesTheSizeInEveryMode) {
  std::string bytes =
      jfif(jpeg_frame(0xC0, 100, 50) + jpeg_frame(0xC1, 30, 20) + SCAN + JPEG_EOI_BYTES);
  for (Mode mode : {Mode::Info, Mode::Rename, Mode::Html}) {
    ProbeRun r = run_probe(probe_jpeg, bytes, mode);
    ASSERT_TRUE(r.taken);
    EXPECT_EQ(r.entry.width, 30);
    EXPECT_EQ(r.entry.height, 20);
    EXPECT_EQ(r.entry.status, Verdict::Ok);
    // Only Info mode writes a report line; Rename and Html fill the entry silently.
    if (mode != Mode::Info) {
      EXPECT_EQ(r.report, "");
    }
  }
}

// The probe declines each of these, and prints nothing, in this order. An empty file. SOI alone.
// EOI in place of SOI. A wrong identifier. "JFIFx" without its zero byte. An APP1 segment before
// the JFIF APP0. An APP0 cut inside its identifier.
TEST(Jpeg, NotJfifOrJfxx) {
  for (const std::string& bytes : {
           std::string(),
           std::string("\xFF\xD8", 2),
           std::string("\xFF\xD9", 2) + jfif_app0(1, 1, 1),
           JPEG_SOI_BYTES + jpeg_segment(0xE0, std::string("JFIX\0", 5)),
           JPEG_SOI_BYTES + jpeg_segment(0xE0, "JFIFx"),
           JPEG_SOI_BYTES + jpeg_segment(0xE1, std::string("Exif\0\0", 6)) + jfif_app0(1, 1, 1),
           JPEG_SOI_BYTES + std::string("\xFF\xE0\x00\x10JFI", 7),
       }) {
    ProbeRun r = run_probe(probe_jpeg, bytes);
    EXPECT_FALSE(r.taken);
    EXPECT_EQ(r.report, "");
  }
}

}  // namespace
