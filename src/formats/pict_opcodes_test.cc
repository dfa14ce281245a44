/*
 * Tests walk_pict_opcodes on pictures built from big-endian helper strings: a preamble of size
 * word, frame and version opcode, then opcodes, then the end opcode, with the walk started just
 * after the preamble. V2_SAMPLES holds one well-formed example of each version 2 opcode family.
 * The first test checks that each sample reaches the end, that every prefix of it fails for want
 * of bytes, and that all samples joined in one picture still reach the end. Other tests cover
 * one-byte version 1 opcodes, inconsistent data with its exact fault and offset, and pixmap bounds
 * that hold no rows. Reported offsets count from the first byte of the whole string, so expected
 * offsets add the preamble size.
 */
#include "formats/pict_opcodes.h"

#include <gtest/gtest.h>

#include <memory>

#include "formats/probe_test_util.h"

namespace {

// ---- picture fixtures ----

std::string rect(uint32_t top, uint32_t left, uint32_t bottom, uint32_t right) {
  // Eight bytes in the order top, left, bottom, right. Values above 0x7FFF act as negative
  // coordinates once the walk reads them signed: in the unpacked-rows case, top 0x8000 stands for
  // -32768.
  return be16s(top) + be16s(left) + be16s(bottom) + be16s(right);
}

// Picture size, frame and version opcode: the bytes before the first opcode
// that the walk reads.
const std::string V2_START = be16s(0x1234) + rect(0, 0, 8, 8) + be16s(0x0011) + be16s(0x02FF);
// Twelve bytes against the 14 of V2_START. Version 1 has the one-byte version opcode 0x11 and the
// version byte 0x01, where V2_START uses the words 0x0011 and 0x02FF. V2_START's 14 bytes leave
// the first version 2 opcode at an even position.
const std::string V1_START = be16s(0x1234) + rect(0, 0, 8, 8) + "\x11\x01";

// A PixMap after its rowBytes and bounds (36 bytes).
std::string pixmap_rest(uint32_t pack_type, uint32_t pixel_type, uint32_t pixel_size,
                        uint32_t components) {
  // 2+2+4+4+4+2+2+2+2+4+4+4 = 36 bytes. The arguments land at byte 2 (pack type), 16 (pixel type),
  // 18 (pixel size) and 20 (components); the rest are zeros, the two 0x00480000 longs and the 8 at
  // byte 22.
  return be16s(0) + be16s(pack_type) + be32s(0) + be32s(0x00480000) + be32s(0x00480000) +
         be16s(pixel_type) + be16s(pixel_size) + be16s(components) + be16s(8) + be32s(0) +
         be32s(0) + be32s(0);
}

// A colour table of n entries (seed, flags, highest index, 8 bytes each).
std::string colour_table(uint32_t n) {
  // Takes 8 + 8n bytes, and the third word holds n - 1: colour_table(2) writes 1 and is 24 bytes
  // long, while colour_table(1) writes 0 and is 16.
  return be32s(0) + be16s(0x8000) + be16s(n - 1) + std::string(n * 8, '\x33');
}

// n packed rows, each a count (of 2 bytes when `wide`) and `data`.
std::string packed_rows(uint32_t n, const std::string& data, bool wide) {
  // A one-byte count is data.size() cut to a char, so narrow rows must stay under 256 bytes. The
  // samples use the two-byte form for pixmaps whose row bytes exceed 250.
  std::string count = wide ? be16s(static_cast<uint32_t>(data.size()))
                           : std::string(1, static_cast<char>(data.size()));
  std::string rows;
  // Each row repeats the same count and data, so n rows take n × (count size + data size) bytes.
  // For example, two rows of the 11-byte "\x09" + ten digits with one-byte counts give 24 bytes.
  for (uint32_t i = 0; i < n; ++i) rows += count + data;
  return rows;
}

// Source and destination rectangles plus the transfer-mode word, 18 bytes, placed after the bounds
// or pixmap of every bits opcode in these tests.
const std::string SRC_DST_MODE = rect(0, 0, 2, 8) + rect(0, 0, 2, 8) + be16s(0);
// The smallest region the walk accepts: its size word, 10, counts itself and the 8-byte box. The
// case with size 9 fails as SizeOutOfRange.
const std::string REGION = be16s(10) + rect(0, 0, 2, 8);

// Indexed pixmap of `rows` rows with a 2-entry colour table.
std::string indexed_pixmap(uint32_t row_bytes, uint32_t rows) {
  // The 0x8000 flag on the row-bytes word marks a pixmap rather than a bitmap. The walk then
  // expects the 36-byte rest and a colour table after the bounds, which are `rows` high and 8
  // wide.
  return be16s(0x8000 | row_bytes) + rect(0, 0, rows, 8) + pixmap_rest(0, 0, 8, 1) +
         colour_table(2);
}

// Direct pixmap after the base address.
std::string direct_pixmap(uint32_t row_bytes, uint32_t rows, uint32_t columns, uint32_t pack_type,
                          uint32_t pixel_size) {
  // Same flag but no colour table. Pixel type 16 and 3 components, with the caller's pack type and
  // pixel size; the samples place this after the 4-byte base address of opcode 0x009A or 0x009B.
  return be16s(0x8000 | row_bytes) + rect(0, 0, rows, columns) +
         pixmap_rest(pack_type, 16, pixel_size, 3);
}

// Fault and offset from one walk. The offset starts at 0, and the tests read it only when a fault
// is expected.
struct WalkEnd {
  Fault fault = Fault::None;
  uint64_t offset = 0;
  bool reached_end() const { return fault == Fault::None; }
};

// Runs the walk over an exact-size copy of `bytes` (so that an over-read is
// caught), from `start`.
WalkEnd walk(const std::string& bytes, int version, size_t start) {
  // Input is given exactly bytes.size() bytes, so a read past the end touches memory outside the
  // allocation, where a memory checker reports it. An empty string still allocates one spare byte,
  // but Input is told its length is 0.
  std::unique_ptr<unsigned char[]> copy(new unsigned char[bytes.size() + (bytes.empty() ? 1 : 0)]);
  std::memcpy(copy.get(), bytes.data(), bytes.size());
  Input in(copy.get(), bytes.size());
  // Skips the preamble without walking it. Offsets reported by the walk still count from byte 0 of
  // `bytes`.
  in.seek(start);
  WalkEnd end;
  end.fault = walk_pict_opcodes(in, version, &end.offset);
  return end;
}

// A picture cut short ends the walk for want of bytes, never for data that
// does not hold together.
bool cut_short(const WalkEnd& end) {
  // These are the faults the header gives for bytes that end early or data that runs past the end.
  // SizeOutOfRange or UnknownOpcode from a prefix would mean a cut changed how earlier data was
  // read.
  return end.fault == Fault::NoEndMarker || end.fault == Fault::Truncated ||
         end.fault == Fault::LengthPastEnd;
}

// `what` labels failure messages. `ops` must hold an even number of bytes, pads included, or the
// END2 after it would stand at an odd position and the walk would go out of step.
struct Sample {
  const char* what;
  std::string ops;  // opcodes up to, not including, the end opcode
};

// One sound opcode of each kind, each followed by the end opcode.
const Sample V2_SAMPLES[] = {
    {"no-op", be16s(0x0000)},
    {"clip region", be16s(0x0001) + be16s(14) + rect(0, 0, 2, 8) + "rgn!"},
    {"text font, odd text face with its pad byte, text size",
     be16s(0x0003) + be16s(21) + be16s(0x0004) + "\x01" + std::string(1, '\0') + be16s(0x000D) +
         be16s(12)},
    {"pen and colour state", be16s(0x0007) + be32s(0x00010001) + be16s(0x0008) + be16s(8) +
                                 be16s(0x0009) + std::string(8, '\x55') + be16s(0x0010) + be32s(1) +
                                 be32s(1) + be16s(0x0015) + be16s(0) + be16s(0x001A) +
                                 std::string(6, '\xFF') + be16s(0x001C) + be16s(0x001D) +
                                 std::string(6, '\x11') + be16s(0x001F) + std::string(6, '\x22')},
    {"reserved no-data opcodes", be16s(0x0017) + be16s(0x0019) + be16s(0x00B0) + be16s(0x00CF)},
    {"lines", be16s(0x0020) + rect(0, 0, 5, 5) + be16s(0x0021) + be32s(0) + be16s(0x0022) +
                  be32s(0) + be16s(0x0101) + be16s(0x0023) + be16s(0x0101)},
    {"long text with odd length and pad",
     be16s(0x0028) + be32s(0x00100010) + "\x02" + "ab" + std::string(1, '\0')},
    {"horizontal, vertical and both offset texts",
     be16s(0x0029) + "\x05\x02" + "ab" + be16s(0x002A) + "\x05\x01" + "a" + std::string(1, '\0') +
         be16s(0x002B) + "\x01\x02\x03" + "xyz"},
    {"font name, justification, glyph state, reserved word-counted",
     be16s(0x002C) + be16s(8) + be16s(3) + "\x05" + "Times" + be16s(0x002D) + be16s(8) +
         std::string(8, '\0') + be16s(0x002E) + be16s(4) + "\x01\x01\x01\x01" + be16s(0x0024) +
         be16s(2) + "zz" + be16s(0x0092) + be16s(0) + be16s(0x00A2) + be16s(4) + "abcd"},
    {"rectangle, rounded, oval, arc shapes and their same forms",
     be16s(0x0030) + rect(0, 0, 4, 4) + be16s(0x0038) + be16s(0x0044) + rect(0, 0, 4, 4) +
         be16s(0x004C) + be16s(0x0051) + rect(0, 0, 4, 4) + be16s(0x0059) + be16s(0x0060) +
         rect(0, 0, 4, 4) + be32s(0x005A0010) + be16s(0x0068) + be32s(0x005A0010) + be16s(0x0037) +
         rect(0, 0, 1, 1) + be16s(0x0067) + rect(0, 0, 1, 1) + be32s(0)},
    {"polygon and region shapes", be16s(0x0071) + be16s(18) + rect(0, 0, 4, 4) + be32s(0) +
                                      be32s(0x00040004) + be16s(0x0078) + be16s(0x0081) + REGION +
                                      be16s(0x0087) + REGION + be16s(0x008C)},
    {"full colour pixel pattern", be16s(0x0012) + be16s(1) + std::string(8, '\0') +
                                      be16s(0x8000 | 8) + rect(0, 0, 8, 8) +
                                      pixmap_rest(0, 0, 8, 1) + colour_table(2) +
                                      packed_rows(8,
                                                  "\x07"
                                                  "abcdefgh",
                                                  false)},
    {"dither pixel pattern", be16s(0x0013) + be16s(2) + std::string(8, '\0') + "rrggbb"},
    {"unpacked bitmap", be16s(0x0090) + be16s(2) + rect(0, 0, 3, 16) + SRC_DST_MODE + "aabbcc"},
    {"unpacked bitmap with mask region",
     be16s(0x0091) + be16s(2) + rect(0, 0, 2, 16) + SRC_DST_MODE + REGION + "aabb"},
    {"bitmap rows narrower than 8 bytes are not packed",
     be16s(0x0098) + be16s(4) + rect(0, 0, 2, 32) + SRC_DST_MODE + "abcdabcd"},
    {"packed pixmap rows with one-byte counts", be16s(0x0098) + indexed_pixmap(10, 2) +
                                                    SRC_DST_MODE +
                                                    packed_rows(2,
                                                                "\x09"
                                                                "0123456789",
                                                                false)},
    {"packed pixmap rows over 250 bytes with two-byte counts",
     be16s(0x0099) + indexed_pixmap(300, 2) + SRC_DST_MODE + REGION +
         packed_rows(2, std::string("\xFF\x00\xE3\x00", 4), true)},
    {"direct pixels packed by component",
     be16s(0x009A) + be32s(0xFF) + direct_pixmap(256, 2, 64, 4, 32) + SRC_DST_MODE +
         packed_rows(2, std::string("\xC1\xFF\xC1\x20\xC1\x80\xC1\xFF"), true)},
    {"direct 16-bit pixels with one-byte counts",
     be16s(0x009A) + be32s(0xFF) + direct_pixmap(128, 2, 64, 3, 16) + SRC_DST_MODE +
         packed_rows(2, std::string("\x81\x7F\xFF\x81\x00\x00", 6), false)},
    {"direct pixels not packed", be16s(0x009A) + be32s(0xFF) + direct_pixmap(8, 2, 2, 1, 32) +
                                     SRC_DST_MODE + std::string(16, '\x44')},
    {"direct pixels without pad byte, with mask region",
     be16s(0x009B) + be32s(0xFF) + direct_pixmap(12, 2, 3, 2, 32) + SRC_DST_MODE + REGION +
         std::string(18, '\x44')},
    {"short and odd long comment with pad", be16s(0x00A0) + be16s(0x0082) + be16s(0x00A1) +
                                                be16s(100) + be16s(3) + "abc" +
                                                std::string(1, '\0')},
    {"reserved long-counted opcodes", be16s(0x00D0) + be32s(2) + "ab" + be16s(0x00FE) + be32s(0) +
                                          be16s(0x8100) + be32s(4) + "abcd" + be16s(0xFFFF) +
                                          be32s(1) + "x" + std::string(1, '\0')},
    {"compressed and uncompressed QuickTime pictures",
     be16s(0x8200) + be32s(6) + "jpeg!!" + be16s(0x8201) + be32s(3) + "raw" + std::string(1, '\0')},
    {"two-byte reserved opcodes with lengths from their high byte",
     be16s(0x0100) + "ab" + be16s(0x02FF) + "abcd" + be16s(0x0BFF) + std::string(22, '\0') +
         be16s(0x0C00) + std::string(24, '\x01') + be16s(0x7FFF) + std::string(254, '\x02') +
         be16s(0x8000) + be16s(0x80FF)},
};

// The version 2 end-of-picture opcode, the word 0x00FF.
const std::string END2 = be16s(0x00FF);

}  // namespace

// Each sound opcode reaches the end opcode; cut anywhere before the end
// opcode is complete, the same picture does not.
TEST(PictOpcodes, Version2KindsReachTheEndAndEveryCutFails) {
  for (const Sample& s : V2_SAMPLES) {
    // The 14-byte preamble, the sample's opcodes, then the end opcode.
    const std::string bytes = V2_START + s.ops + END2;
    EXPECT_TRUE(walk(bytes, 2, V2_START.size()).reached_end()) << s.what;
    // Cuts run from the preamble alone (no opcodes at all) to one byte short of the full picture.
    // This tries every boundary inside each opcode, its data and the end opcode's two bytes.
    for (size_t cut = V2_START.size(); cut < bytes.size(); ++cut) {
      EXPECT_TRUE(cut_short(walk(bytes.substr(0, cut), 2, V2_START.size())))
          << s.what << " cut at " << cut;
    }
  }
  // All of them in one picture.
  std::string all = V2_START;
  // Joining works because each sample has even length, so the next sample's first opcode stays at
  // an even position.
  for (const Sample& s : V2_SAMPLES) all += s.ops;
  EXPECT_TRUE(walk(all + END2, 2, V2_START.size()).reached_end());
}

TEST(PictOpcodes, Version1OpcodesAreOneByteWithoutPadding) {
  // No pad bytes: "\x04\x01" is followed at once by 0x03. The 0x98 bitmap has rows 8 bytes wide,
  // so its one row is packed: 0x02 counts the two bytes after it. The 0x90 row of 2 bytes is
  // stored unpacked as "aa".
  const std::string ops = std::string(1, '\0') + "\x01" + REGION + "\x04\x01" + "\x03" + be16s(20) +
                          "\x28" + be32s(0) + "\x01" + "a" + "\x90" + be16s(2) + rect(0, 0, 1, 16) +
                          SRC_DST_MODE + "aa" + "\x98" + be16s(8) + rect(0, 0, 1, 64) +
                          SRC_DST_MODE + "\x02\x01\x05" + "\xA1" + be16s(1) + be16s(1) + "z";
  // In version 1 the single byte 0xFF ends the picture.
  const std::string bytes = V1_START + ops + "\xFF";
  EXPECT_TRUE(walk(bytes, 1, V1_START.size()).reached_end());
  // Like the version 2 test, every prefix from the preamble alone up to the last byte before 0xFF
  // must fail for want of bytes.
  for (size_t cut = V1_START.size(); cut < bytes.size(); ++cut) {
    EXPECT_TRUE(cut_short(walk(bytes.substr(0, cut), 1, V1_START.size()))) << cut;
  }
  // The bytes end where the end opcode should stand.
  WalkEnd none = walk(V1_START + ops, 1, V1_START.size());
  // Without 0xFF the walk runs out of bytes exactly at an opcode boundary, which gives
  // NoEndMarker, not Truncated.
  EXPECT_EQ(none.fault, Fault::NoEndMarker);
  // The offset is the end of the bytes, 12 + ops.size(), where the end opcode would stand.
  EXPECT_EQ(none.offset, V1_START.size() + ops.size());
  // The same opcodes read as version 2 pictures do not hold together.
  EXPECT_FALSE(walk(bytes, 2, V1_START.size()).reached_end());
}

TEST(PictOpcodes, InconsistentDataFails) {
  struct Case {
    const char* what;
    std::string ops;
    Fault fault;
    size_t offset;  // from the first opcode
  };
  // Trace of the first case: the bytes 00 00 00 00 FF hold no-ops at 0 and 2, then only the single
  // byte 0xFF is left at 4, so the fault is Truncated at 4. The second case reads 0x0004, one
  // datum byte and 00 as its pad, leaving 0xFF alone at 4 as well.
  const Case cases[] = {
      {"odd run of no-op bytes: the end opcode lies at an odd position", std::string(3, '\0'),
       Fault::Truncated, 4},
      {"odd-length data without its pad byte", be16s(0x0004) + "\x01", Fault::Truncated, 4},
      {"region smaller than its size and box", be16s(0x0001) + be16s(9) + rect(0, 0, 1, 1),
       Fault::SizeOutOfRange, 0},
      {"region size 0", be16s(0x0001) + be16s(0), Fault::SizeOutOfRange, 0},
      {"polygon smaller than its size and box", be16s(0x0070) + be16s(2), Fault::SizeOutOfRange, 0},
      {"mask region too small in a bitmap",
       be16s(0x0004) + "\x01" + std::string(1, '\0') + be16s(0x0091) + be16s(2) +
           rect(0, 0, 1, 16) + SRC_DST_MODE + be16s(4) + "aa",
       Fault::SizeOutOfRange, 4},
      {"pixel pattern of unknown type", be16s(0x0014) + be16s(3) + std::string(8, '\0'),
       Fault::UnknownOpcode, 0},
      {"long comment longer than the file", be16s(0x00A1) + be16s(1) + be16s(0xFFFF),
       Fault::LengthPastEnd, 0},
      {"long count near 2^32", be16s(0x8200) + be32s(0xFFFFFFFF), Fault::LengthPastEnd, 0},
      {"long count near 2^32 in the reserved range", be16s(0x00D0) + be32s(0xFFFFFFFE),
       Fault::LengthPastEnd, 0},
      {"unpacked rows beyond the file",
       be16s(0x0090) + be16s(0x7FFF) + rect(0x8000, 0, 0x7FFF, 8) + SRC_DST_MODE,
       Fault::LengthPastEnd, 0},
      {"colour table beyond the file",
       be16s(0x0098) + be16s(0x8000 | 10) + rect(0, 0, 1, 8) + pixmap_rest(0, 0, 8, 1) + be32s(0) +
           be16s(0) + be16s(0xFFFF),
       Fault::LengthPastEnd, 0},
      {"more packed rows than the file holds",
       be16s(0x009A) + be32s(0xFF) + direct_pixmap(256, 0x7FFF, 64, 4, 32) + SRC_DST_MODE +
           packed_rows(3, "", true),
       Fault::LengthPastEnd, 0},
  };
  // The mask-region case puts its 4-byte text-face opcode first, so 0x0091 stands at 4. The fault
  // names that opcode's offset, not the offset of the bad region word inside it.
  for (const Case& c : cases) {
    // In the unpacked-rows case, top -32768 and bottom 32767 give 65535 rows of 0x7FFF bytes. In
    // the colour-table case, a highest index of 0xFFFF asks for 65536 entries of 8 bytes. Both
    // fail as LengthPastEnd at the opcode.
    WalkEnd end = walk(V2_START + c.ops + END2, 2, V2_START.size());
    EXPECT_EQ(end.fault, c.fault) << c.what;
    // Case offsets count from the first opcode, so the 14 preamble bytes are added here.
    EXPECT_EQ(end.offset, V2_START.size() + c.offset) << c.what;
  }
}

// Bounds turned inside out hold no rows.
TEST(PictOpcodes, BoundsWithoutRows) {
  // Bounds with top 5 and bottom 2 count as zero rows, so no row data follows SRC_DST_MODE and the
  // next word read is the end opcode. The colour table of one entry still takes its 16 bytes.
  const std::string ops = be16s(0x0098) + be16s(0x8000 | 10) + rect(5, 0, 2, 8) +
                          pixmap_rest(0, 0, 8, 1) + colour_table(1) + SRC_DST_MODE;
  EXPECT_TRUE(walk(V2_START + ops + END2, 2, V2_START.size()).reached_end());
}
