/*
 * Builds MNG files from a signature, an MHDR chunk and trailing chunks, then checks probe_mng's
 * line, entry size and verdict. The probe reads fixed offsets in the first 32 bytes, so the ticks
 * and layer count chosen here decide the printed depth, colour and interlace labels. The verdict
 * depends only on the last 8 bytes.
 */
#include "formats/mng.h"

#include <gtest/gtest.h>

#include "formats/probe_test_util.h"

namespace {

const std::string SIGNATURE("\x8AMNG\r\n\x1A\n", 8);

// The check value is always 0x12345678, since the probe never verifies it.
std::string chunk(const std::string& type, const std::string& data) {
  return be32s(static_cast<uint32_t>(data.size())) + type + data + be32s(0x12345678);
}

// Signature, MHDR (width, height, ticks per second, layer count, frame
// count, play time, profile), then `rest`.
std::string mng(uint32_t width, uint32_t height, uint32_t ticks, uint32_t layers,
                const std::string& rest) {
  // Signature 8, length 4 and type 4 put the width at 16, the height at 20, the ticks at 24 to 27
  // and the layer count at 28 to 31.
  return SIGNATURE +
         chunk("MHDR", be32s(width) + be32s(height) + be32s(ticks) + be32s(layers) + be32s(1) +
                           be32s(0) + be32s(1)) +
         rest;
}

// Twelve bytes: zero length, type, check value, so "MEND" starts 8 bytes before the end.
const std::string MEND = chunk("MEND", "");

}  // namespace

TEST(Mng, ReportsFrameSizeAndEndChunk) {
  ProbeRun r = run_probe(probe_mng, mng(320, 240, 1000, 0, chunk("TERM", "\x01") + MEND),
                         Mode::Info, "anim.mng");
  ASSERT_TRUE(r.taken);
  // 1000 ticks is 0x000003E8, so bytes 24 and 25 are 0 ("0-bit grayscale"), and 0 layers gives
  // "non-interlaced".
  EXPECT_EQ(r.report, "anim.mng:\tMNG:\t320x240\t0-bit grayscale non-interlaced OK\n");
  EXPECT_EQ(r.entry.format, Format::Mng);
  EXPECT_EQ(r.entry.width, 320);
  EXPECT_EQ(r.entry.height, 240);
  EXPECT_EQ(r.entry.status, Verdict::Ok);
}

// Bytes 24, 25 and 28 are printed as they stand: the high byte of the ticks
// per second, its second byte, and the high byte of the layer count.
TEST(Mng, PrintsHeaderBytesWithTheirLabels) {
  // Traced: ticks 0x08020000 put 0x08 at byte 24 and 0x02 at byte 25, giving "8-bit" and the RGB
  // label; layers 0x01000000 put 1 at byte 28, giving "interlaced".
  struct Case {
    uint32_t ticks, layers;
    const char* items;
  } cases[] = {
      {0x08020000, 0x00000000, "8-bit \b/color RGB non-interlaced "},
      {0x08060000, 0x01000000, "8-bit \b/color RGBA interlaced "},
      {0x10030000, 0x02000000, "16-bit colormap unknown "},
      {0x01040000, 0xFF000000, "1-bit gray+alpha unknown "},
      {0xFF010000, 0x00000000, "255-bit unknown non-interlaced "},
      {0x00070000, 0x00000000, "0-bit unknown non-interlaced "},
  };
  for (const Case& c : cases) {
    ProbeRun r = run_probe(probe_mng, mng(1, 2, c.ticks, c.layers, MEND));
    EXPECT_EQ(r.report, std::string("t:\tMNG:\t1x2\t") + c.items + "OK\n") << c.items;
  }
}

TEST(Mng, VerdictComesFromTheLastEightBytes) {
  const std::string sound = mng(16, 16, 0, 0, MEND);
  struct Case {
    const char* what;
    std::string bytes;
    Fault fault;
  } cases[] = {
      {"sound", sound, Fault::None},
      {"trailing bytes", sound + "\n", Fault::NoEndMarker},
      {"appended chunk", sound + chunk("TERM", ""), Fault::NoEndMarker},
      {"cut short", sound.substr(0, sound.size() - 1), Fault::NoEndMarker},
      {"no end chunk", mng(16, 16, 0, 0, ""), Fault::NoEndMarker},
      {"end chunk in lower case", mng(16, 16, 0, 0, chunk("mend", "")), Fault::NoEndMarker},
  };
  // A trailing newline or appended chunk shifts "MEND" out of the last 8 bytes. Cutting one byte
  // leaves them starting with the length's zero byte. Without MEND they are MHDR's last word and
  // check value. The compare is case sensitive.
  for (const Case& c : cases) {
    ProbeRun r = run_probe(probe_mng, c.bytes);
    ASSERT_TRUE(r.taken) << c.what;
    EXPECT_EQ(r.entry.status, verdict_of(c.fault)) << c.what;
    EXPECT_EQ(r.entry.fault, c.fault) << c.what;
    // Where the end chunk's type should stand.
    if (c.fault != Fault::None) {
      // The probe reports size - 8 whether or not a chunk type stands there.
      EXPECT_EQ(r.entry.fault_offset, c.bytes.size() - 8) << c.what;
    }
    EXPECT_EQ(r.report, std::string("t:\tMNG:\t16x16\t0-bit grayscale non-interlaced ") +
                            (c.fault == Fault::None ? "OK\n" : "BAD\n"))
        << c.what;
  }
}

// Frame width and height are 1 to 2^31 - 1, as in PNG, and printed
// unsigned whatever they are.
TEST(Mng, FrameSizesOutOfRangeAreDamaged) {
  // 0x7FFFFFFF is the largest accepted size. When both sizes are bad, the expected offset is 16,
  // the width's, which is checked first. Sizes are printed before the range check.
  struct Case {
    uint32_t width, height;
    const char* size;
    Fault fault;
    uint64_t offset;
  } cases[] = {
      {0x7FFFFFFF, 1, "2147483647x1", Fault::None, 0},
      {0, 16, "0x16", Fault::SizeOutOfRange, 16},
      {16, 0x80000000u, "16x2147483648", Fault::SizeOutOfRange, 20},
      {0xFFFFFFFFu, 0xFFFFFFFFu, "4294967295x4294967295", Fault::SizeOutOfRange, 16},
  };
  for (const Case& c : cases) {
    ProbeRun r = run_probe(probe_mng, mng(c.width, c.height, 0, 0, MEND));
    ASSERT_TRUE(r.taken) << c.size;
    EXPECT_EQ(r.report, std::string("t:\tMNG:\t") + c.size + "\t0-bit grayscale non-interlaced " +
                            (c.fault == Fault::None ? "OK\n" : "BAD\n"));
    EXPECT_EQ(r.entry.fault, c.fault) << c.size;
    EXPECT_EQ(r.entry.fault_offset, c.offset) << c.size;
    EXPECT_EQ(r.entry.width, c.width);
    EXPECT_EQ(r.entry.height, c.height);
  }
}

// A file cut inside its header: the bytes it does not supply read as 0.
TEST(Mng, ShortFileIsRecognisedAndBad) {
  // Width and height read as 0, and the last 8 bytes are the signature itself, so the line is BAD.
  ProbeRun sig_only = run_probe(probe_mng, SIGNATURE);
  ASSERT_TRUE(sig_only.taken);
  EXPECT_EQ(sig_only.report, "t:\tMNG:\t0x0\t0-bit grayscale non-interlaced BAD\n");

  ProbeRun partial = run_probe(probe_mng, SIGNATURE + be32s(28) + "MHDR" + be32s(7) + "\x00\x00");
  ASSERT_TRUE(partial.taken);
  EXPECT_EQ(partial.report, "t:\tMNG:\t7x0\t0-bit grayscale non-interlaced BAD\n");
  EXPECT_EQ(partial.entry.width, 7);
  EXPECT_EQ(partial.entry.height, 0);
}

TEST(Mng, RefusesOtherSignatures) {
  // Refused: empty, shorter than the signature, PNG's signature, a wrong last byte, lower case.
  // The probe returns before reporting or setting the format.
  const std::string others[] = {
      "",
      SIGNATURE.substr(0, 7),
      std::string("\x89PNG\r\n\x1A\n", 8) + MEND,
      std::string("\x8AMNG\r\n\x1A\r", 8) + MEND,
      std::string("\x8Amng\r\n\x1A\n", 8) + MEND,
  };
  for (const std::string& bytes : others) {
    ProbeRun r = run_probe(probe_mng, bytes);
    EXPECT_FALSE(r.taken);
    EXPECT_EQ(r.report, "");
    EXPECT_EQ(r.entry.format, Format::None);
  }
}

TEST(Mng, OtherModesPrintNothingButSetTheEntry) {
  for (Mode mode : {Mode::Rename, Mode::Html}) {
    // With no MEND the entry is Bad, yet these modes print nothing.
    ProbeRun r = run_probe(probe_mng, mng(5, 6, 0, 0, ""), mode);
    ASSERT_TRUE(r.taken);
    EXPECT_EQ(r.report, "");
    EXPECT_EQ(r.entry.format, Format::Mng);
    EXPECT_EQ(r.entry.width, 5);
    EXPECT_EQ(r.entry.height, 6);
    EXPECT_EQ(r.entry.status, Verdict::Bad);
  }
}
