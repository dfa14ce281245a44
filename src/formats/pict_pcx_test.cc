/*
 * Tests probe_pict and probe_pcx through run_probe on whole files. A PICT file here is a zeroed
 * 512-byte header, a size word, a frame, the version 2 opcode and chosen opcodes. A PCX file is a
 * 128-byte header from PcxHeader defaults, which cases override with designated initializers. Each
 * test checks whether the probe takes the file, and the format, size, verdict, fault and fault
 * offset in its entry. It also checks the report line, printed in Info mode and empty in Rename
 * and Html modes. Expected PICT opcode faults add 526, where opcodes start; frame faults lie at
 * 514 and PCX window faults at 4.
 */
#include "formats/pict_pcx.h"

#include <gtest/gtest.h>

#include "formats/probe_test_util.h"

namespace {

// ---- PICT fixtures ----

std::string rect(uint32_t top, uint32_t left, uint32_t bottom, uint32_t right) {
  // Eight bytes, top, left, bottom, right, as in the opcode tests.
  return be16s(top) + be16s(left) + be16s(bottom) + be16s(right);
}

// The 512-byte file header, picture size, frame and version, then `ops`.
std::string pict(const std::string& ops, const std::string& frame = rect(0, 0, 480, 640)) {
  // 512 + 2 + 8 + 4 = 526 bytes precede `ops`. The size word 0x1234 only needs to be nonzero, as
  // probe_pict refuses 0.
  return std::string(512, '\0') + be16s(0x1234) + frame + be32s(0x001102FF) + ops;
}

// A version 2 header opcode, 0x0C00 with 24 data bytes, 26 bytes in all. This is why so many
// expected offsets are 26 or more.
const std::string HEADER_OP = be16s(0x0C00) + std::string(24, '\x01');
const std::string END = be16s(0x00FF);

// DirectBitsRect of a 32-bit pixmap whose bounds run from row `top` to row
// `bottom`, 256 bytes a row, packed by component: base address, pixmap,
// source and destination rectangles, transfer mode, then the rows as given
// (each a 2-byte count, as the rows are wider than 250 bytes).
std::string direct_pixels(uint32_t top, uint32_t bottom, const std::string& rows) {
  // These bounds serve as the pixmap bounds and as the source and destination rectangles. The
  // number of rows the walk expects is bottom minus top.
  const std::string bounds = rect(top, 0, bottom, 64);
  // The 36 bytes after the bounds: pack type 4 at byte 2, then pixel type 16, pixel size 32 and 3
  // components from byte 16.
  const std::string pixmap = be16s(0) + be16s(4) + be32s(0) + be32s(0x00480000) +
                             be32s(0x00480000) + be16s(16) + be16s(32) + be16s(3) + be16s(8) +
                             be32s(0) + be32s(0) + be32s(0);
  // 2+4+2+8+36+8+8+2 = 70 bytes come before the rows. That is even, so rows of even total length
  // keep the next opcode at an even position.
  return be16s(0x009A) + be32s(0xFF) + be16s(0x8000 | 256) + bounds + pixmap + bounds + bounds +
         be16s(0) + rows;
}

std::string row(const std::string& packed) {
  // A two-byte count then the data: row("abcd") takes 6 bytes and row("") takes 2.
  return be16s(static_cast<uint32_t>(packed.size())) + packed;
}

// Bounds 0..2 need exactly two rows: 6 + 2 = 8 bytes, 78 with the opcode.
const std::string TWO_ROWS = direct_pixels(0, 2, row("abcd") + row(""));

std::string pict_line(const std::string& size, const char* verdict) {
  // The line expected from a run_probe call made without a file name. Width, height and "pixels"
  // run together, as probe_pict prints "%ux%upixels".
  return "t:\tMacintosh PICT:\tVersion 0x001102ff\t" + size + "pixels\t" + verdict;
}

// ---- PCX fixture ----

struct PcxHeader {
  // Defaults give 639 - 0 + 1 = 640 by 480 and 8 bits × 3 planes = 24 bits, all within probe_pcx's
  // limits.
  unsigned manufacturer = 0x0A, version = 5, encoding = 1, bits = 8;
  uint32_t x_min = 0, y_min = 0, x_max = 639, y_max = 479;
  unsigned planes = 3;
};

std::string pcx(const PcxHeader& h) {
  std::string b(128, '\0');
  b[0] = static_cast<char>(h.manufacturer);
  b[1] = static_cast<char>(h.version);
  b[2] = static_cast<char>(h.encoding);
  b[3] = static_cast<char>(h.bits);
  // Bytes 4..11 are the window, little-endian; offset 4 is what BadDimensions faults name.
  b.replace(4, 8, le16s(h.x_min) + le16s(h.y_min) + le16s(h.x_max) + le16s(h.y_max));
  b.replace(12, 4, le16s(72) + le16s(72));
  // Nonzero palette bytes show that the zero checks cover only byte 64 and bytes 74..127, not the
  // palette.
  for (int i = 16; i < 64; ++i) b[i] = static_cast<char>(i);  // 16-colour palette
  // Byte 65, right after the reserved byte 64 that must stay 0.
  b[65] = static_cast<char>(h.planes);
  b.replace(66, 4, le16s(1920) + le16s(1));  // bytes per line, palette information
  // probe_pcx reads only the first 128 bytes, so whatever follows leaves the verdict unchanged.
  return b + "\xC5\x01 pixel data is not examined";
}

}  // namespace

TEST(Pict, WalksKnownOpcodesToTheEnd) {
  // 0x001E has no data, 0x0001 is a 10-byte clip region, and TWO_ROWS has the two rows its 0..2
  // bounds need, so the walk reaches END.
  const std::string ops =
      HEADER_OP + be16s(0x001E) + be16s(0x0001) + be16s(10) + rect(0, 0, 480, 640) + TWO_ROWS + END;
  ProbeRun r = run_probe(probe_pict, pict(ops), Mode::Info, "pic.pct");
  ASSERT_TRUE(r.taken);
  // Info mode with a name prints the name, label, version, size and verdict, separated by tabs.
  EXPECT_EQ(r.report, "pic.pct:\tMacintosh PICT:\tVersion 0x001102ff\t640x480pixels\tOK\n");
  EXPECT_EQ(r.entry.format, Format::Pict);
  EXPECT_EQ(r.entry.width, 640);
  EXPECT_EQ(r.entry.height, 480);
  EXPECT_EQ(r.entry.status, Verdict::Ok);
}

// Offsets are counted from the first opcode. Where no fault is expected the offset is 0 and is not
// checked.
TEST(Pict, OpcodeWalkVerdicts) {
  struct Case {
    const char* what;
    std::string ops;
    Fault fault;
    size_t offset;  // from the first opcode
  } cases[] = {
      {"odd long comment and a pad byte",
       HEADER_OP + be16s(0x00A1) + be16s(100) + be16s(3) + "abc" + std::string(1, '\0') + END,
       Fault::None, 0},
      // No-op opcodes are two bytes, and opcodes start at even positions:
      // an odd run of zero bytes puts the end opcode out of step.
      {"run of no-op opcodes", HEADER_OP + std::string(6, '\0') + END, Fault::None, 0},
      {"odd run of zero bytes", HEADER_OP + std::string(7, '\0') + END, Fault::Truncated, 34},
      {"short comment", be16s(0x00A0) + be16s(0x0082) + END, Fault::None, 0},
      {"rows with bottom above top", direct_pixels(5, 2, "") + END, Fault::None, 0},
      {"rows starting at a negative top",
       direct_pixels(0xFFFE, 1, row("xy") + row("") + row("")) + END, Fault::None, 0},
      // Every documented opcode has its length now: a well-formed
      // PackBitsRect (here a bitmap of rows narrower than 8 bytes, stored
      // unpacked) is walked over instead of ending the walk.
      {"packed bitmap",
       HEADER_OP + be16s(0x0098) + be16s(2) + rect(0, 0, 2, 16) + rect(0, 0, 2, 16) +
           rect(0, 0, 2, 16) + be16s(0) + "abcd" + END,
       Fault::None, 0},
      {"packed bitmap cut short", HEADER_OP + be16s(0x0098) + be16s(2) + rect(0, 0, 2, 16) + END,
       Fault::LengthPastEnd, 26},
      {"no end opcode", HEADER_OP + be16s(0x001E), Fault::NoEndMarker, 28},
      {"no opcodes at all", "", Fault::NoEndMarker, 0},
      {"file ends after one byte of an opcode", HEADER_OP + "\x01", Fault::Truncated, 26},
      {"file ends in the first byte of the end opcode", HEADER_OP + std::string(1, '\0'),
       Fault::Truncated, 26},
      {"header opcode cut short", be16s(0x0C00) + std::string(10, '\0'), Fault::LengthPastEnd, 0},
      {"region size below its own 2 bytes", be16s(0x0001) + be16s(1) + END, Fault::SizeOutOfRange,
       0},
      {"region size 0", be16s(0x0001) + be16s(0) + END, Fault::SizeOutOfRange, 0},
      {"region beyond the file", be16s(0x0001) + be16s(0xFFFF) + END, Fault::LengthPastEnd, 0},
      {"long comment beyond the file", be16s(0x00A1) + be16s(100) + be16s(0xFFFF) + END,
       Fault::LengthPastEnd, 0},
      {"pixel data cut in the rectangles", be16s(0x009A) + std::string(60, '\0'),
       Fault::LengthPastEnd, 0},
      {"reserved opcode whose length runs past the end", be16s(0x8201) + be32s(0x7FFFFFFF) + END,
       Fault::LengthPastEnd, 0},
      {"pixel data cut in a row", direct_pixels(0, 2, row("abc") + be16s(9) + "ab") + END,
       Fault::LengthPastEnd, 0},
      {"pixel data missing a row count", direct_pixels(0, 3, row("abc") + row("")),
       Fault::LengthPastEnd, 0},
      {"huge row count", direct_pixels(0, 0x7FFF, row("abc") + row("")) + END, Fault::LengthPastEnd,
       0},
      {"row count beyond the file", direct_pixels(0, 1, be16s(0xFFFF)) + END, Fault::LengthPastEnd,
       0},
  };
  // Trace for "odd run of zero bytes": no-ops at 26, 28, 30 and 32, where the seventh zero pairs
  // with the first byte of END. That leaves 0xFF alone at 34, so the fault is Truncated at 34.
  for (const Case& c : cases) {
    ProbeRun r = run_probe(probe_pict, pict(c.ops));
    ASSERT_TRUE(r.taken) << c.what;
    // Every fault other than None gives BAD, and None gives OK, as the report check below also
    // shows.
    EXPECT_EQ(r.entry.status, verdict_of(c.fault)) << c.what;
    EXPECT_EQ(r.entry.fault, c.fault) << c.what;
    // Opcodes start after the file header, picture size, frame and version.
    if (c.fault != Fault::None) {
      // 512 header bytes + 2 size + 8 frame + 4 version = 526.
      EXPECT_EQ(r.entry.fault_offset, 526 + c.offset) << c.what;
    }
    // The frame is always 640x480, so the size item never changes; only the verdict word follows
    // the walk.
    EXPECT_EQ(r.report, pict_line("640x480", c.fault == Fault::None ? "OK\n" : "BAD\n")) << c.what;
  }
}

// Frame coordinates are signed, as QuickDraw's are; a frame turned inside
// out or empty gives no size (0) and the verdict BAD.
TEST(Pict, FrameSize) {
  // Traces: rect(0xFFF6, 0xFFEC, 90, 180) is read as -10, -20, 90, 180, so 180 + 20 = 200 wide and
  // 90 + 10 = 100 high. 0x8000 to 0x7FFF spans 32767 + 32768 = 65535. rect(0, 0, 10, 0) keeps
  // height 10 but is BAD for its zero width.
  struct Case {
    std::string frame;
    uint32_t width, height;
    const char* line;
    Fault fault;
  } cases[] = {
      {rect(0xFFF6, 0xFFEC, 90, 180), 200, 100, "200x100pixels\tOK\n", Fault::None},
      {rect(147, 324, 312, 699), 375, 165, "375x165pixels\tOK\n", Fault::None},
      {rect(0, 0, 0, 0), 0, 0, "0x0pixels\tBAD\n", Fault::BadDimensions},
      {rect(0, 0, 10, 0), 0, 10, "0x10pixels\tBAD\n", Fault::BadDimensions},
      {rect(10, 20, 5, 8), 0, 0, "0x0pixels\tBAD\n", Fault::BadDimensions},
      {rect(0x8000, 0x8000, 0x7FFF, 0x7FFF), 65535, 65535, "65535x65535pixels\tOK\n", Fault::None},
  };
  for (const Case& c : cases) {
    // HEADER_OP + END walks cleanly, so the frame alone decides the verdict.
    ProbeRun r = run_probe(probe_pict, pict(HEADER_OP + END, c.frame));
    ASSERT_TRUE(r.taken);
    EXPECT_EQ(r.entry.fault, c.fault);
    if (c.fault != Fault::None) {
      EXPECT_EQ(r.entry.fault_offset, 514u);  // the frame
    }
    EXPECT_EQ(r.entry.width, c.width);
    EXPECT_EQ(r.entry.height, c.height);
    // The size item shows the width and height stored in the entry, 0 for an empty or inverted
    // side.
    EXPECT_EQ(r.report, std::string("t:\tMacintosh PICT:\tVersion 0x001102ff\t") + c.line);
  }
}

TEST(Pict, RefusesFilesWithoutHeaderSizeOrVersion2) {
  std::string nonzero_header = pict(END);
  // The last of the 512 header bytes, all of which must be zero.
  nonzero_header[511] = 'x';
  std::string zero_size = pict(END);
  // Bytes 512..513 hold the picture size word; a size of 0 is refused.
  zero_size[512] = zero_size[513] = '\0';
  std::string version1 = pict(END);
  // Bytes 522..525 hold 0x0011 0x02FF; only that exact version 2 value is taken.
  version1.replace(522, 4, "\x11\x01\x01\x00", 4);
  // Only 16 bytes remain, so reading the 512-byte header fails.
  const std::string without_header = pict(END).substr(512);
  // 511 zeros fall one short of the header. 525 bytes stop one byte inside the version field.
  const std::string cases[] = {
      "",       std::string(511, '\0'), pict("").substr(0, 525), nonzero_header, zero_size,
      version1, without_header,
  };
  for (const std::string& bytes : cases) {
    ProbeRun r = run_probe(probe_pict, bytes);
    // A refused file prints nothing and leaves the entry's format at None.
    EXPECT_FALSE(r.taken) << bytes.size();
    EXPECT_EQ(r.report, "");
    EXPECT_EQ(r.entry.format, Format::None);
  }
}

TEST(Pict, OtherModesPrintNothingButSetTheEntry) {
  // A PackBitsRect without its data.
  ProbeRun bad = run_probe(probe_pict, pict(HEADER_OP + be16s(0x0098)), Mode::Rename);
  // The probe takes a PICT even when the walk fails; failure only makes the verdict BAD.
  ASSERT_TRUE(bad.taken);
  EXPECT_EQ(bad.report, "");
  EXPECT_EQ(bad.entry.format, Format::Pict);
  // The width comes from the frame before the walk, so it is set even though the walk fails.
  EXPECT_EQ(bad.entry.width, 640);
  EXPECT_EQ(bad.entry.status, Verdict::Bad);
  // Html mode prints nothing either, while the verdict is still recorded.
  ProbeRun good = run_probe(probe_pict, pict(HEADER_OP + END), Mode::Html);
  EXPECT_EQ(good.report, "");
  EXPECT_EQ(good.entry.status, Verdict::Ok);
}

TEST(Pcx, ReportsHeader) {
  ProbeRun r = run_probe(probe_pcx, pcx(PcxHeader{}), Mode::Info, "pic.pcx");
  ASSERT_TRUE(r.taken);
  // ZSoftPCX appears because the manufacturer byte is 0x0A.
  EXPECT_EQ(r.report, "pic.pcx:\tPC Paintbrush image:\tZSoftPCX\t640x480pixels\t24bits\tOK\n");
  EXPECT_EQ(r.entry.format, Format::Pcx);
  EXPECT_EQ(r.entry.width, 640);
  EXPECT_EQ(r.entry.height, 480);
  EXPECT_EQ(r.entry.status, Verdict::Ok);
}

TEST(Pcx, ItemsAndVerdict) {
  // Traces: x 447 - 1 + 1 = 447. For the wide case, 65535 - 100 + 1 = 65436 and 65535 - 0 + 1 =
  // 65536. Planes 0 gives 0bits and still OK. For x_min 10 and x_max 5, 5 - 10 + 1 = -4 is
  // reported as width 0 with BAD.
  struct Case {
    PcxHeader h;
    const char* items;
    Fault fault = Fault::None;
  } cases[] = {
      {{.manufacturer = 0x0B}, "640x480pixels\t24bits\tOK\n"},
      {{.version = 0,
        .encoding = 0,
        .bits = 1,
        .x_min = 1,
        .y_min = 1,
        .x_max = 447,
        .y_max = 144,
        .planes = 1},
       "ZSoftPCX\t447x144pixels\t1bits\tOK\n"},
      {{.bits = 2, .x_max = 0, .y_max = 0, .planes = 4}, "ZSoftPCX\t1x1pixels\t8bits\tOK\n"},
      {{.bits = 4, .x_min = 100, .y_min = 0, .x_max = 0xFFFF, .y_max = 0xFFFF, .planes = 0},
       "ZSoftPCX\t65436x65536pixels\t0bits\tOK\n"},
      // A window whose maximum lies before its minimum.
      {{.x_min = 10, .x_max = 5}, "ZSoftPCX\t0x480pixels\t24bits\tBAD\n", Fault::BadDimensions},
      {{.y_min = 1, .y_max = 0}, "ZSoftPCX\t640x0pixels\t24bits\tBAD\n", Fault::BadDimensions},
  };
  for (const Case& c : cases) {
    ProbeRun r = run_probe(probe_pcx, pcx(c.h));
    ASSERT_TRUE(r.taken) << c.items;
    EXPECT_EQ(r.entry.fault, c.fault) << c.items;
    if (c.fault != Fault::None) {
      // The window begins at header byte 4.
      EXPECT_EQ(r.entry.fault_offset, 4u) << c.items;  // the window
    }
    EXPECT_EQ(r.report, std::string("t:\tPC Paintbrush image:\t") + c.items);
  }
}

TEST(Pcx, RefusesHeadersThatFailARequirement) {
  std::string reserved = pcx(PcxHeader{});
  // The reserved byte 64 must be 0.
  reserved[64] = 1;
  std::string filler_start = pcx(PcxHeader{});
  // The first and last filler bytes, 74 and 127, bound the range that must be all zero.
  filler_start[74] = 1;
  std::string filler_end = pcx(PcxHeader{});
  filler_end[127] = '\x80';
  // Version above 5, encoding above 1 and bits other than 1, 2, 4 or 8 are refused. The 127-byte
  // and empty inputs fail to read the whole header.
  const std::string cases[] = {
      pcx({.version = 6}),
      pcx({.encoding = 2}),
      pcx({.bits = 0}),
      pcx({.bits = 3}),
      pcx({.bits = 16}),
      reserved,
      filler_start,
      filler_end,
      pcx(PcxHeader{}).substr(0, 127),
      "",
  };
  for (const std::string& bytes : cases) {
    ProbeRun r = run_probe(probe_pcx, bytes);
    EXPECT_FALSE(r.taken);
    EXPECT_EQ(r.report, "");
    EXPECT_EQ(r.entry.format, Format::None);
  }
}

TEST(Pcx, OtherModesPrintNothingButSetTheEntry) {
  ProbeRun r = run_probe(probe_pcx, pcx({.x_max = 99, .y_max = 49}), Mode::Rename);
  ASSERT_TRUE(r.taken);
  EXPECT_EQ(r.report, "");
  EXPECT_EQ(r.entry.format, Format::Pcx);
  // Window maxima are inclusive: 99 - 0 + 1 = 100 and 49 - 0 + 1 = 50.
  EXPECT_EQ(r.entry.width, 100);
  EXPECT_EQ(r.entry.height, 50);
  EXPECT_EQ(r.entry.status, Verdict::Ok);
}
