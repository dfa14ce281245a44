#include "formats/gif.h"

#include <gtest/gtest.h>

#include "formats/probe_test_util.h"

namespace {

// The 13-byte header: version, screen size, packed fields, background, aspect.
std::string header(const std::string& version, uint32_t w, uint32_t h, unsigned packed,
                   unsigned aspect = 0) {
  return version + le16s(w) + le16s(h) + std::string(1, static_cast<char>(packed)) +
         std::string(1, '\0') + std::string(1, static_cast<char>(aspect));
}

// A colour table of `entries` entries; entry i is (i, 0x10 + i, 0x20 + i).
std::string table(int entries) {
  std::string t;
  for (int i = 0; i < entries; ++i) {
    t += static_cast<char>(i);
    t += static_cast<char>(0x10 + i);
    t += static_cast<char>(0x20 + i);
  }
  return t;
}

std::string gce(unsigned delay, bool transparent, unsigned index) {
  return std::string("\x21\xF9\x04", 3) + static_cast<char>(transparent ? 1 : 0) + le16s(delay) +
         static_cast<char>(index) + std::string(1, '\0');
}

// An image with one data sub-block; `packed` is the descriptor's packed byte.
std::string image(unsigned packed = 0, const std::string& local_table = "") {
  return "," + le16s(0) + le16s(0) + le16s(1) + le16s(1) +
         std::string(1, static_cast<char>(packed)) + local_table +
         std::string("\x02\x02\x44\x01\x00", 5);
}

// An extension with the given label whose data is split into sub-blocks of
// the given contents.
std::string extension(unsigned label, const std::vector<std::string>& blocks) {
  std::string s = "!" + std::string(1, static_cast<char>(label));
  for (const std::string& b : blocks) s += static_cast<char>(b.size()) + b;
  return s + std::string(1, '\0');
}

std::string netscape(const std::string& version, int loops /* -1: no loop sub-block */) {
  std::vector<std::string> blocks = {"NETSCAPE" + version};
  if (loops >= 0) blocks.push_back("\x01" + le16s(static_cast<uint32_t>(loops)));
  return extension(0xFF, blocks);
}

const std::string GIF89 = "GIF89a";

}  // namespace

TEST(Gif, StillPictureWithTableAspectAndTransparency) {
  // Global table, sort flag, colour resolution 8, N = 2 (8 entries), aspect 49.
  std::string file = header(GIF89, 320, 200, 0x80 | 0x70 | 0x08 | 2, 49) + table(8) +
                     gce(0, true, 5) + image() + ";";
  ProbeRun r = run_probe(probe_gif, file);
  ASSERT_TRUE(r.taken);
  EXPECT_EQ(r.report,
            "t:\tGIF(GIF89a):\t320x200pixels\tGlobal Color Map(Priority)\t8/8bit colors\t"
            "Pixel Aspect Ratio: 1.000000\tTransparency-GIF Color Index[5](0x05,0x15,0x25)\tOK\n");
  EXPECT_EQ(r.entry.format, Format::Gif);
  EXPECT_EQ(r.entry.status, Verdict::Ok);
  EXPECT_EQ(r.entry.width, 320);
  EXPECT_EQ(r.entry.height, 200);
}

TEST(Gif, ScreenAndTableFields) {
  struct Case {
    std::string file;
    std::string items;
  } cases[] = {
      // No global table: the first block follows the header directly.
      {header("GIF87a", 1, 2, 0) + image() + ";", "GIF(GIF87a):\t1x2pixels\t"},
      // N = 0: two entries, the label but no colour field.
      {header(GIF89, 1, 1, 0x80) + table(2) + image() + ";",
       "GIF(GIF89a):\t1x1pixels\tGlobal Color Map\t"},
      // N without the table flag still prints the colour field.
      {header(GIF89, 1, 1, 0x30 | 3) + image() + ";", "GIF(GIF89a):\t1x1pixels\t16/4bit colors\t"},
      // Local table with and without its sort flag; interlace printed once.
      {header(GIF89, 9, 9, 0) + image(0x80 | 0x40 | 0x20 | 1, table(4)) +
           image(0x80 | 0x40, table(2)) + ";",
       "GIF(GIF89a):\t9x9pixels\tLocal Color Map(Priority)\tLocal Color Map\tInterlaced\t"
       "Animation-GIF 2frames Delay Time: 0(Ave)\t"},
  };
  for (const Case& c : cases) {
    ProbeRun r = run_probe(probe_gif, c.file);
    EXPECT_TRUE(r.taken);
    EXPECT_EQ(r.report, "t:\t" + c.items + "OK\n");
  }
}

TEST(Gif, AnimationAndLooping) {
  std::string ten_frames;
  for (int i = 0; i < 10; ++i) ten_frames += gce(10, false, 0) + image();
  struct Case {
    std::string blocks;
    std::string summary;
  } cases[] = {
      {ten_frames, "Animation-GIF 10frames Delay Time: 10(Ave)\t"},
      {gce(10, false, 0) + image() + gce(15, false, 0) + image(),
       "Animation-GIF 2frames Delay Time: 12(Ave)\t"},
      {netscape("2.0", 0) + image() + image(),
       "Animation-GIF 2frames Delay Time: 0(Ave)\tNetscape Extension[2.0] Endless\t"},
      {netscape("2.0", 5) + image(), "Netscape Extension[2.0] 5iterations\t"},
      {netscape("2.0", -1) + image(), "Netscape Extension[2.0] Endless\t"},
      // Other application extensions have no effect.
      {extension(0xFF, {"ANIMEXTS1.0", "\x01\x05\x00"}) + image(), ""},
  };
  for (const Case& c : cases) {
    ProbeRun r = run_probe(probe_gif, header(GIF89, 4, 4, 0) + c.blocks + ";");
    EXPECT_EQ(r.report, "t:\tGIF(GIF89a):\t4x4pixels\t" + c.summary + "OK\n");
  }
}

TEST(Gif, TextAndCommentShowStoredBytes) {
  std::string file = header(GIF89, 4, 4, 0) + extension(0xFE, {"ab", "cd"}) +
                     extension(0xFE, {std::string("x\0y", 3)}) + extension(0xFE, {}) +
                     extension(0x01, {"HEAD", "txt"}) + image() + ";";
  ProbeRun r = run_probe(probe_gif, file);
  // A later sub-block's size byte shows as one character (here 0x02 and 0x03).
  EXPECT_EQ(r.report,
            "t:\tGIF(GIF89a):\t4x4pixels\tComment[ab\x02"
            "cd]\tComment[x]\tComment[]\t"
            "Text[HEAD\x03txt]\tOK\n");

  ProbeRun quiet = run_probe(probe_gif, file, Mode::Rename);
  EXPECT_TRUE(quiet.taken);
  EXPECT_EQ(quiet.report, "");
  EXPECT_EQ(quiet.entry.status, Verdict::Ok);
  EXPECT_EQ(quiet.entry.width, 4);
}

TEST(Gif, FailedChecksGiveBad) {
  struct Case {
    std::string blocks;
    std::string items;
    Fault fault;
    size_t offset;  // of the fault, from the first block
  } cases[] = {
      // graphic control not 4 bytes
      {extension(0xF9, {"abc"}) + image() + ";", "", Fault::SizeOutOfRange, 0},
      {extension(0x02, {"abc"}) + image() + ";", "", Fault::UnknownBlock, 0},  // unknown label
      {"X" + image() + ";", "", Fault::UnknownBlock, 0},  // stray byte, walk reads on
      {image() + image() + image().substr(0, 12),         // ends inside an image
       "Animation-GIF 3frames Delay Time: 0(Ave)\t", Fault::Truncated, 2 * image().size()},
      // ends inside a comment
      {extension(0xFE, {"cut"}).substr(0, 5), "Comment[cu]\t", Fault::Truncated, 0},
      {"!", "", Fault::Truncated, 0},  // ends before the extension's label
      {gce(7, true, 1), "Transparency-GIF Color Index[1](0x00,0x00,0x00)\t",  // no trailer
       Fault::NoEndMarker, gce(7, true, 1).size()},
  };
  for (const Case& c : cases) {
    const std::string head = header(GIF89, 2, 2, 0);
    ProbeRun r = run_probe(probe_gif, head + c.blocks);
    EXPECT_TRUE(r.taken);
    EXPECT_EQ(r.report, "t:\tGIF(GIF89a):\t2x2pixels\t" + c.items + "BAD\n");
    EXPECT_EQ(r.entry.status, Verdict::Bad);
    EXPECT_EQ(r.entry.fault, c.fault) << c.items;
    EXPECT_EQ(r.entry.fault_offset, head.size() + c.offset) << c.items;
  }
  // Bytes after the trailer are never read.
  ProbeRun r = run_probe(probe_gif, header(GIF89, 2, 2, 0) + image() + ";garbage!");
  EXPECT_EQ(r.report, "t:\tGIF(GIF89a):\t2x2pixels\tOK\n");
}

TEST(Gif, HostileInput) {
  // Global table longer than the file: the walk finds the end at once.
  ProbeRun cut_table = run_probe(probe_gif, header(GIF89, 2, 2, 0x87) + table(10));
  EXPECT_EQ(cut_table.report,
            "t:\tGIF(GIF89a):\t2x2pixels\tGlobal Color Map\t256/1bit colors\tBAD\n");

  // Transparent index beyond the table (and no table at all): black.
  ProbeRun beyond = run_probe(
      probe_gif, header(GIF89, 2, 2, 0x80) + table(2) + gce(0, true, 200) + image() + ";");
  EXPECT_EQ(beyond.report,
            "t:\tGIF(GIF89a):\t2x2pixels\tGlobal Color Map\t"
            "Transparency-GIF Color Index[200](0x00,0x00,0x00)\tOK\n");

  // Local table and sub-block sizes that run past the end of the file.
  ProbeRun past = run_probe(probe_gif, header(GIF89, 2, 2, 0) + "," + le32s(0) + le32s(0x10001) +
                                           "\x87" + std::string(5, 'x'));
  EXPECT_EQ(past.report, "t:\tGIF(GIF89a):\t2x2pixels\tLocal Color Map\tBAD\n");
  ProbeRun chain = run_probe(probe_gif, header(GIF89, 2, 2, 0) +
                                            "!\xFE\xFF"
                                            "abc");
  EXPECT_EQ(chain.report, "t:\tGIF(GIF89a):\t2x2pixels\tComment[abc]\tBAD\n");

  // A comment chain larger than any block buffer: printed whole up to its
  // terminator, then the walk goes on.
  std::vector<std::string> blocks(400, std::string(255, 'c'));
  ProbeRun big =
      run_probe(probe_gif, header(GIF89, 2, 2, 0) + extension(0xFE, blocks) + image() + ";");
  std::string text;
  for (size_t i = 0; i < blocks.size(); ++i) text += (i ? "\xFF" : "") + blocks[i];
  EXPECT_EQ(big.report, "t:\tGIF(GIF89a):\t2x2pixels\tComment[" + text + "]\tOK\n");

  // Netscape extension cut inside its version text.
  ProbeRun version = run_probe(probe_gif, header(GIF89, 2, 2, 0) + "!\xFF\x0BNETSCAPE2");
  EXPECT_EQ(version.report, "t:\tGIF(GIF89a):\t2x2pixels\tNetscape Extension[2] Endless\tBAD\n");
}

TEST(Gif, NotRecognised) {
  for (const std::string& bytes : {std::string("GIF89a"), header("GIF88a", 1, 1, 0) + ";",
                                   header(GIF89, 1, 1, 0).substr(0, 12), std::string()}) {
    ProbeRun r = run_probe(probe_gif, bytes);
    EXPECT_FALSE(r.taken);
    EXPECT_EQ(r.report, "");
  }
}
