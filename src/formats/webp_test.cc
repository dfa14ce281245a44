/*
 * Builds WebP files byte by byte and runs probe_webp on them, checking the report line and the
 * entry's format, verdict, size, fault and fault offset. riff and chunk assemble the container so
 * that the RIFF size ends exactly at the file's end and odd payloads get their pad byte. vp8, vp8l
 * and vp8x make image chunks whose edge fields the probe has to decode. Each bad case edits these
 * bytes to break one rule.
 */
#include "formats/webp.h"

#include <gtest/gtest.h>

#include "formats/exif_structure_test_util.h"

namespace {

std::string chunk(const std::string& code, const std::string& payload) {
  std::string c = code + le32s(static_cast<uint32_t>(payload.size())) + payload;
  if (payload.size() % 2 == 1) c += '\0';
  return c;
}

// The RIFF size counts from byte 8, so 4 for "WEBP" plus the chunks puts riff_end on the file's
// last byte.
std::string riff(const std::string& chunks) {
  return "RIFF" + le32s(static_cast<uint32_t>(4 + chunks.size())) + "WEBP" + chunks;
}

// The payload is 16 bytes: a 3-byte frame tag, the start code, then each edge as a 16-bit word.
// The whole chunk takes 24 bytes, so a chunk placed after it begins at offset 36.
std::string vp8(uint32_t width, uint32_t height) {
  return chunk("VP8 ", std::string("\x10\x02\x00\x9D\x01\x2A", 6) + le16s(width) + le16s(height) +
                           std::string(6, '\x11'));
}

std::string vp8l(uint32_t width, uint32_t height) {
  // vp8l(16384, 1) packs 0x3FFF into bits 0-13, which the probe reads back as 16384, the largest
  // lossless edge.
  return chunk("VP8L", "\x2F" + le32s((width - 1) | (height - 1) << 14) + std::string(7, '\x22'));
}

std::string vp8x(uint32_t width, uint32_t height) {
  std::string w = le32s(width - 1).substr(0, 3), h = le32s(height - 1).substr(0, 3);
  return chunk("VP8X", std::string("\x08\0\0\0", 4) + w + h);
}

}  // namespace

TEST(Webp, SizeFromEachKindOfImageChunk) {
  struct Case {
    std::string chunks;
    std::string line;
  } cases[] = {
      {vp8(640, 480), "t:\tWebP(VP8):\t640x480pixels\tOK\n"},
      // the top two bits of each edge are the scale
      {vp8(0xC000 | 17, 0x4000 | 3), "t:\tWebP(VP8):\t17x3pixels\tOK\n"},
      {vp8l(16384, 1), "t:\tWebP(VP8L):\t16384x1pixels\tOK\n"},
      // the canvas stands first and is the size, whatever the frames say
      {vp8x(0x1000000, 2) + chunk("ANIM", std::string(6, '\0')) + vp8(5, 5),
       "t:\tWebP(VP8X):\t16777216x2pixels\tOK\n"},
      // an odd chunk is padded, and the chain still reaches the end
      {vp8(2, 2) + chunk("ICMT", "abc"), "t:\tWebP(VP8):\t2x2pixels\tOK\n"},
  };
  for (const Case& c : cases) {
    ProbeRun r = run_probe(probe_webp, riff(c.chunks));
    ASSERT_TRUE(r.taken);
    EXPECT_EQ(r.report, c.line);
    EXPECT_EQ(r.entry.format, Format::Webp);
    EXPECT_EQ(r.entry.status, Verdict::Ok);
  }
  ProbeRun r = run_probe(probe_webp, riff(vp8l(3, 70)), Mode::Rename);
  EXPECT_EQ(r.report, "");
  EXPECT_EQ(r.entry.width, 3);
  EXPECT_EQ(r.entry.height, 70);
}

TEST(Webp, ExifChunkWithOrWithoutItsPrefix) {
  for (bool big : {false, true}) {
    for (const std::string& prefix : {std::string(), std::string("Exif\0\0", 6)}) {
      ProbeRun r = run_probe(
          probe_webp, riff(vp8x(9, 8) + vp8(9, 8) + chunk("EXIF", prefix + camera_exif(big))));
      // The EXIF items stand between the label and the size because the probe reports the EXIF
      // structure before the size. The prefix changes only where the TIFF structure starts, so the
      // line is the same.
      EXPECT_EQ(r.report, "t:\tWebP(VP8X):\t" + CAMERA_ITEMS + "9x8pixels\tOK\n");
      EXPECT_TRUE(r.entry.has_date);
      EXPECT_EQ(r.entry.date, "2024:05:06 07:08:09");
    }
  }
  // An EXIF chunk that is no TIFF structure gives no items and no date.
  ProbeRun r = run_probe(probe_webp, riff(vp8(1, 1) + chunk("EXIF", "nothing")));
  EXPECT_EQ(r.report, "t:\tWebP(VP8):\t1x1pixels\tOK\n");
  EXPECT_FALSE(r.entry.has_date);
}

TEST(Webp, BrokenChainsAndImageChunksAreBad) {
  std::string good = riff(vp8(4, 4) + chunk("ICMT", "ab"));
  std::string cut_size = good;
  cut_size[4] = static_cast<char>(cut_size[4] + 2);  // the RIFF size runs 2 bytes past the end
  std::string long_chunk = riff(vp8(4, 4) + "ICMT" + le32s(2) + "ab");
  long_chunk[40] = 9;  // the comment's size runs past the RIFF end
  // This is the 12-byte header and the 24-byte VP8 chunk, then a 1-byte comment with no pad. With
  // the RIFF size set to 37, riff_end is the 45-byte file's end, and the comment's padded length 2
  // exceeds the 1 byte left. The probe fails at its size field, 40.
  std::string no_pad = riff(vp8(4, 4)).substr(0, 36) + "ICMT" + le32s(1) + "a";
  no_pad = "RIFF" + le32s(static_cast<uint32_t>(no_pad.size() - 8)) + no_pad.substr(8);
  // The offsets follow the layout. 20 is the first chunk's payload (12 + 8), 36 is the chunk after
  // a VP8 chunk, and 22 is the VP8X after a 10-byte ICCP chunk. That misplaced VP8X is still the
  // first image chunk, so it gives the size and the VP8X label.
  struct Case {
    const char* what;
    std::string bytes;
    Fault fault;
    uint64_t at;
    std::string line;
  } cases[] = {
      {"RIFF size past the end", cut_size, Fault::LengthPastEnd, 4,
       "t:\tWebP(VP8):\t4x4pixels\tBAD\n"},
      {"bytes after the RIFF size", good + "xx", Fault::TrailingData, good.size(),
       "t:\tWebP(VP8):\t4x4pixels\tBAD\n"},
      {"chunk past the RIFF end", long_chunk, Fault::LengthPastEnd, 40,
       "t:\tWebP(VP8):\t4x4pixels\tBAD\n"},
      {"odd chunk without its pad byte", no_pad, Fault::LengthPastEnd, 40,
       "t:\tWebP(VP8):\t4x4pixels\tBAD\n"},
      {"chunk header cut", riff(vp8(4, 4) + "ICM"), Fault::Truncated, 36,
       "t:\tWebP(VP8):\t4x4pixels\tBAD\n"},
      {"no image chunk", riff(chunk("ICMT", "ab")), Fault::BadHeader, 12, "t:\tWebP(VP8):\tBAD\n"},
      {"lossy start code wrong", riff(chunk("VP8 ", std::string(10, '\0'))), Fault::BadSignature,
       20, "t:\tWebP(VP8):\tBAD\n"},
      {"lossless signature wrong", riff(chunk("VP8L", std::string(5, '\0'))), Fault::BadSignature,
       20, "t:\tWebP(VP8L):\tBAD\n"},
      {"canvas chunk cut", riff(chunk("VP8X", "12345")), Fault::Truncated, 20,
       "t:\tWebP(VP8X):\tBAD\n"},
      {"empty edge", riff(vp8(0, 7)), Fault::BadDimensions, 20, "t:\tWebP(VP8):\t0x7pixels\tBAD\n"},
      {"canvas after the picture", riff(vp8(2, 2) + vp8x(2, 2)), Fault::BadOrder, 36,
       "t:\tWebP(VP8):\t2x2pixels\tBAD\n"},
      {"canvas not first", riff(chunk("ICCP", "ab") + vp8x(2, 2)), Fault::BadOrder, 22,
       "t:\tWebP(VP8X):\t2x2pixels\tBAD\n"},
      {"header only", riff(""), Fault::BadHeader, 12, "t:\tWebP(VP8):\tBAD\n"},
  };
  for (const Case& c : cases) {
    ProbeRun r = run_probe(probe_webp, c.bytes);
    ASSERT_TRUE(r.taken) << c.what;
    EXPECT_EQ(r.report, c.line) << c.what;
    // A bad signature or a cut canvas also leaves no size, so the probe raises BadHeader after it.
    // The expected fault is still the one met first.
    EXPECT_EQ(r.entry.fault, c.fault) << c.what;
    EXPECT_EQ(r.entry.fault_offset, c.at) << c.what;
  }
}

TEST(Webp, OtherRiffFormsAndShortFilesAreNotTaken) {
  for (const std::string& bytes : {std::string("RIFF\4\0\0\0AVI "), std::string("RIFF\4\0\0\0WEB"),
                                   std::string("RIFX\4\0\0\0WEBP")}) {
    // "WEB" leaves the header one byte short of 12 and "RIFX" fails the magic. The probe returns
    // false in each before filling any facts.
    EXPECT_FALSE(run_probe(probe_webp, bytes).taken) << bytes;
  }
}
