#include "formats/png.h"

#include <gtest/gtest.h>

#include "formats/camera_test_util.h"

namespace {

const std::string SIGNATURE("\x89PNG\r\n\x1a\n", 8);

std::string chunk(const std::string& type, const std::string& data) {
  return be32s(static_cast<uint32_t>(data.size())) + type + data + "CRC!";
}

std::string ihdr(uint32_t w, uint32_t h, int bits, int colour, int interlace,
                 const std::string& type = "IHDR") {
  std::string d = be32s(w) + be32s(h);
  d += {static_cast<char>(bits), static_cast<char>(colour), 0, 0, static_cast<char>(interlace)};
  return chunk(type, d);
}

const std::string IDAT = chunk("IDAT", "xx");
const std::string IEND = chunk("IEND", "");
const std::string HEAD = "t:\tPNG:\t";

// Offsets of the first chunk and of the chunk after a whole IHDR.
constexpr size_t FIRST_CHUNK = 8;
constexpr size_t SECOND_CHUNK = 8 + 25;
// A fault met at the end of the file.
constexpr size_t AT_END = SIZE_MAX;

// The reader's fault and where it met it.
void expect_fault(const ProbeRun& r, Fault fault, size_t offset, size_t file_size) {
  EXPECT_EQ(r.entry.status, verdict_of(fault));
  EXPECT_EQ(r.entry.fault, fault);
  if (fault != Fault::None) {
    EXPECT_EQ(r.entry.fault_offset, offset == AT_END ? file_size : offset);
  }
}

// An eXIf chunk gives the picture's date, before or after the picture
// data, with or without the APP1 identifier some writers put first; the
// line does not show it.
TEST(Png, ExifChunkGivesTheDate) {
  std::string tiff = exif_tiff(
      true, [](TiffBuilder& t) { t.add_ascii(0x0132, "2001:01:01 00:00:00"); },
      [](TiffBuilder& t) { t.add_ascii(0x9004, "2002:03:05 12:34:56"); });
  const std::string line = HEAD + "2x1pixels 8bits colors\tTrue Color\tNon-Interlaced\tOK\n";
  for (const std::string& bytes : {
           SIGNATURE + ihdr(2, 1, 8, 2, 0) + chunk("eXIf", tiff) + IDAT + IEND,
           SIGNATURE + ihdr(2, 1, 8, 2, 0) + IDAT + chunk("eXIf", tiff) + IEND,
           SIGNATURE + ihdr(2, 1, 8, 2, 0) + IDAT +
               chunk("eXIf", std::string("Exif\0\0", 6) + tiff) + chunk("eXIf", "MM") + IEND,
       }) {
    ProbeRun r = run_probe(probe_png, bytes);
    ASSERT_TRUE(r.taken);
    EXPECT_EQ(r.report, line);
    EXPECT_TRUE(r.entry.has_date);
    EXPECT_EQ(r.entry.date, "2002:03:05 12:34:56");
    EXPECT_EQ(r.entry.date_origin, DateOrigin::Digitized);
  }
  // A block that is no TIFF structure gives no date and no fault.
  ProbeRun r =
      run_probe(probe_png, SIGNATURE + ihdr(2, 1, 8, 2, 0) + chunk("eXIf", "II*") + IDAT + IEND);
  EXPECT_EQ(r.report, line);
  EXPECT_FALSE(r.entry.has_date);
}

}  // namespace

TEST(Png, RefusesOtherSignatures) {
  for (std::string bytes : {std::string(), std::string("\x89PNG\r\n\x1a", 7),
                            std::string("\x89png\r\n\x1a\n", 8) + ihdr(1, 1, 8, 2, 0)}) {
    ProbeRun r = run_probe(probe_png, bytes);
    EXPECT_FALSE(r.taken);
    EXPECT_EQ(r.report, "");
  }
}

TEST(Png, ReportsHeaderAndVerdict) {
  struct Case {
    std::string body;
    std::string report;
    Fault fault = Fault::None;
    size_t offset = 0;
  } cases[] = {
      {ihdr(640, 480, 8, 2, 0) + IDAT + IEND,
       "640x480pixels 8bits colors\tTrue Color\tNon-Interlaced\tOK\n"},
      {ihdr(1, 2, 1, 0, 1) + IEND, "1x2pixels 1bits colors\tGrayscale\tInterlaced\tOK\n"},
      {ihdr(3, 4, 8, 3, 7) + IEND, "3x4pixels 8bits colors\tIndex Colormap\tunknown\tOK\n"},
      {ihdr(3, 4, 16, 4, 0) + IEND,
       "3x4pixels 16bits colors\tGrayscale+Alpha\tNon-Interlaced\tOK\n"},
      {ihdr(3, 4, 16, 6, 0) + IEND,
       "3x4pixels 16bits colors\tTrue Color+Alpha\tNon-Interlaced\tOK\n"},
      {ihdr(3, 4, 8, 5, 0) + IEND, "3x4pixels 8bits colors\tunknown\tNon-Interlaced\tOK\n"},
      // Chunk types compare without regard to case.
      {ihdr(5, 6, 8, 2, 0, "ihdr") + chunk("iend", ""),
       "5x6pixels 8bits colors\tTrue Color\tNon-Interlaced\tOK\n"},
      // The first chunk must be IHDR; its size fields are used all the same.
      {ihdr(7, 8, 8, 2, 0, "IDAT") + IEND,
       "7x8pixels 8bits colors\tTrue Color\tNon-Interlaced\tBAD\n", Fault::BadOrder, FIRST_CHUNK},
      // No IEND at the end; trailing complete headers decide the verdict.
      {ihdr(1, 1, 8, 2, 0) + IDAT, "1x1pixels 8bits colors\tTrue Color\tNon-Interlaced\tBAD\n",
       Fault::NoEndMarker, AT_END},
      {ihdr(1, 1, 8, 2, 0) + IEND + IDAT,
       "1x1pixels 8bits colors\tTrue Color\tNon-Interlaced\tBAD\n", Fault::TrailingData,
       SECOND_CHUNK + IEND.size()},
      {ihdr(1, 1, 8, 2, 0) + IDAT.substr(0, 5),
       "1x1pixels 8bits colors\tTrue Color\tNon-Interlaced\tBAD\n", Fault::Truncated, SECOND_CHUNK},
      {ihdr(1, 1, 8, 2, 0) + IDAT.substr(0, 11),
       "1x1pixels 8bits colors\tTrue Color\tNon-Interlaced\tBAD\n", Fault::Truncated, SECOND_CHUNK},
      // A check value cut short still counts the IEND header.
      {ihdr(1, 1, 8, 2, 0) + be32s(0) + "IEND",
       "1x1pixels 8bits colors\tTrue Color\tNon-Interlaced\tOK\n"},
  };
  for (const Case& c : cases) {
    ProbeRun r = run_probe(probe_png, SIGNATURE + c.body);
    EXPECT_TRUE(r.taken);
    EXPECT_EQ(r.report, HEAD + c.report);
    EXPECT_EQ(r.entry.format, Format::Png);
    expect_fault(r, c.fault, c.offset, SIGNATURE.size() + c.body.size());
  }
  ProbeRun r = run_probe(probe_png, SIGNATURE + ihdr(640, 480, 8, 2, 0) + IEND);
  EXPECT_EQ(r.entry.width, 640);
  EXPECT_EQ(r.entry.height, 480);
  EXPECT_EQ(r.entry.status, Verdict::Ok);
}

TEST(Png, ReportsAncillaryChunks) {
  const std::string rgb = "1x1pixels 8bits colors\tTrue Color\tNon-Interlaced\t";
  struct Case {
    int colour;
    std::string chunks;
    std::string items;  // between the header items and the verdict
    std::string verdict;
    Fault fault = Fault::None;  // met at the chunk after IHDR
  } cases[] = {
      {2, chunk("tEXt", std::string("Title\0Hello", 11)), "Title: [Hello]\t", "OK\n"},
      {2, chunk("tEXt", "NoZero"), "NoZero: []\t", "OK\n"},
      {2, chunk("tEXt", std::string("A\0x", 3)) + chunk("TEXT", std::string("B\0y", 3)),
       "A: [x]\tB: [y]\t", "OK\n"},
      {2, chunk("tIME", std::string("\x07\xd1\x02\x03\x04\x05\x06", 7)),
       "Time: 2001/02/03 04:05:06\t", "OK\n"},
      {2, chunk("gAMA", be32s(45455)), "Gamma: 0.454550\n", "OK\n"},
      {0, chunk("sBIT", "\x05"), "Original Grayscale Depth: 0x05\t", "OK\n"},
      {2, chunk("sBIT", "\x05\x06\x07"), "Original True Color Depth: 0x05,0x06,0x07\t", "OK\n"},
      {3, chunk("sBIT", "\x05\x06\x07"), "Original True Color Depth: 0x05,0x06,0x07\t", "OK\n"},
      {4, chunk("sBIT", "\x05\x06"), "Original Grayscale+Alpha Depth: 0x05,0x06\t", "OK\n"},
      {6, chunk("sBIT", "\x05\x06\x07\x08"),
       "Original True Color+Alpha Depth: 0x05,0x06,0x07,0x08\t", "OK\n"},
      {0, chunk("tRNS", std::string("\x12\x34", 2)), "Transparent Grayscale: 0x12\t", "OK\n"},
      {2, chunk("tRNS", std::string("\x01\x02\x03\x04\x05\x06", 6)),
       "Transparent True Color: 0x01,0x03,0x05\t", "OK\n"},
      {3, chunk("tRNS", std::string(5, '\xff')), "Transparent Palette(s) [0-5]\t", "OK\n"},
      // Chunks that do not suit the colour type print nothing and spoil the verdict.
      {6, chunk("tRNS", "\x01\x02"), "", "BAD\n", Fault::BadValue},
      {5, chunk("sBIT", "\x01"), "", "BAD\n", Fault::BadValue},
  };
  for (const Case& c : cases) {
    std::string bytes = SIGNATURE + ihdr(1, 1, 8, c.colour, 0) + c.chunks + IEND;
    ProbeRun r = run_probe(probe_png, bytes);
    std::string header = rgb;
    if (c.colour != 2) {
      const char* labels[] = {
          "Grayscale\t",       "",          "True Color\t",      "Index Colormap\t",
          "Grayscale+Alpha\t", "unknown\t", "True Color+Alpha\t"};
      header = std::string("1x1pixels 8bits colors\t") + labels[c.colour] + "Non-Interlaced\t";
    }
    EXPECT_EQ(r.report, HEAD + header + c.items + c.verdict) << c.items;
    expect_fault(r, c.fault, SECOND_CHUNK, bytes.size());
  }
}

TEST(Png, ChunkContentsCountOnlyInInfoMode) {
  std::string bytes = SIGNATURE + ihdr(2, 3, 8, 6, 0) + chunk("tRNS", "\x01\x02") + IEND;
  ProbeRun info = run_probe(probe_png, bytes, Mode::Info);
  ProbeRun rename = run_probe(probe_png, bytes, Mode::Rename);
  EXPECT_EQ(info.entry.status, Verdict::Bad);
  EXPECT_EQ(rename.entry.status, Verdict::Ok);
  EXPECT_EQ(rename.report, "");
  EXPECT_EQ(rename.entry.width, 2);
  EXPECT_EQ(rename.entry.height, 3);
}

TEST(Png, SurvivesDamagedFiles) {
  const std::string rgb11 = "1x1pixels 8bits colors\tTrue Color\tNon-Interlaced\t";
  std::string text_chunk = chunk("tEXt", std::string("k\0v", 3));
  struct Case {
    std::string body;
    std::string report;
    Fault fault = Fault::None;
    size_t offset = 0;
  } cases[] = {
      {"", "0x0pixels 0bits colors\tGrayscale\tNon-Interlaced\tBAD\n", Fault::Truncated,
       FIRST_CHUNK},
      // Cut inside the IHDR data: missing bytes read as 0.
      {be32s(13) + "IHDR" + be32s(9), "9x0pixels 0bits colors\tGrayscale\tNon-Interlaced\tBAD\n",
       Fault::LengthPastEnd, FIRST_CHUNK},
      // Cut inside the IHDR check value.
      {ihdr(1, 1, 8, 2, 0).substr(0, 23), rgb11 + "BAD\n", Fault::Truncated, FIRST_CHUNK},
      // A file that stops right after a tEXt chunk prints it once.
      {ihdr(1, 1, 8, 2, 0) + text_chunk, rgb11 + "k: [v]\tBAD\n", Fault::NoEndMarker, AT_END},
      // Lengths of 2^31 and more end the walk.
      {ihdr(1, 1, 8, 2, 0) + be32s(0x80000000u) + "IDAT" + IEND, rgb11 + "BAD\n",
       Fault::SizeOutOfRange, SECOND_CHUNK},
      {ihdr(1, 1, 8, 2, 0) + be32s(0xFFFFFFFFu) + "IEND", rgb11 + "BAD\n", Fault::SizeOutOfRange,
       SECOND_CHUNK},
      // The first chunk's data runs into what follows; the walk does not start.
      {be32s(0xFFFFFFF0u) + "IHDR" + IEND,
       "0x1229278788pixels 67bits colors\tunknown\tNon-Interlaced\tBAD\n", Fault::SizeOutOfRange,
       FIRST_CHUNK},
      // Data longer than what is left of the file: printed as far as it goes.
      {ihdr(1, 1, 8, 2, 0) + be32s(1000) + "tEXt" + std::string("key\0val", 7),
       rgb11 + "key: [val]\tBAD\n", Fault::LengthPastEnd, SECOND_CHUNK},
      {ihdr(1, 1, 8, 2, 0) + be32s(1000) + "tIME" + "\x07",
       rgb11 + "Time: 1792/00/00 00:00:00\tBAD\n", Fault::LengthPastEnd, SECOND_CHUNK},
      // The palette transparency item shows the length the header states,
      // not the bytes that a file cut short supplies.
      {ihdr(1, 1, 8, 3, 0) + be32s(256) + "tRNS" + std::string(3, '\xff'),
       "1x1pixels 8bits colors\tIndex Colormap\tNon-Interlaced\tTransparent Palette(s) "
       "[0-256]\tBAD\n",
       Fault::LengthPastEnd, SECOND_CHUNK},
      {ihdr(1, 1, 8, 3, 0) + be32s(7) + "tRNS",
       "1x1pixels 8bits colors\tIndex Colormap\tNon-Interlaced\tTransparent Palette(s) "
       "[0-7]\tBAD\n",
       Fault::LengthPastEnd, SECOND_CHUNK},
      // Width and height are 1 to 2^31 - 1, printed unsigned whatever they
      // are; the fault stands at the field.
      {ihdr(0, 1, 8, 2, 0) + IEND, "0x1pixels 8bits colors\tTrue Color\tNon-Interlaced\tBAD\n",
       Fault::SizeOutOfRange, FIRST_CHUNK + 8},
      {ihdr(0x80000000u, 1, 8, 2, 0) + IEND,
       "2147483648x1pixels 8bits colors\tTrue Color\tNon-Interlaced\tBAD\n", Fault::SizeOutOfRange,
       FIRST_CHUNK + 8},
      {ihdr(1, 0xFFFFFFFFu, 8, 2, 0) + IEND,
       "1x4294967295pixels 8bits colors\tTrue Color\tNon-Interlaced\tBAD\n", Fault::SizeOutOfRange,
       FIRST_CHUNK + 12},
      {ihdr(0x7FFFFFFF, 0x7FFFFFFF, 8, 2, 0) + IEND,
       "2147483647x2147483647pixels 8bits colors\tTrue Color\tNon-Interlaced\tOK\n"},
      // A long text is printed whole.
      {ihdr(1, 1, 8, 2, 0) + chunk("tEXt", "k" + std::string(1, '\0') + std::string(600, 'x')) +
           IEND,
       rgb11 + "k: [" + std::string(600, 'x') + "]\tOK\n"},
  };
  for (const Case& c : cases) {
    ProbeRun r = run_probe(probe_png, SIGNATURE + c.body);
    EXPECT_TRUE(r.taken);
    EXPECT_EQ(r.report, HEAD + c.report);
    expect_fault(r, c.fault, c.offset, SIGNATURE.size() + c.body.size());
  }
}
