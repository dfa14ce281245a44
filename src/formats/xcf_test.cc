/*
 * Builds XCF headers and runs probe_xcf on them, checking the printed line and the entry's format,
 * verdict, fault, fault offset and size in report and rename modes. xcf() lays out the 9-byte
 * signature and a 4-byte tag with its zero byte. Then come a big-endian width at 14, height at 18
 * and type at 22, padded with 20 zero bytes. The tests cut or edit that layout to reach each
 * branch of the version and size checks.
 */
#include "formats/xcf.h"

#include <gtest/gtest.h>

#include "formats/probe_test_util.h"

namespace {

std::string xcf(const std::string& tag, uint32_t width, uint32_t height, uint32_t type) {
  return "gimp xcf " + tag + std::string(1, '\0') + be32s(width) + be32s(height) + be32s(type) +
         std::string(20, '\0');
}

}  // namespace

TEST(Xcf, ReportsVersionSizeAndImageType) {
  struct Case {
    std::string tag;
    uint32_t type;
    std::string items;
  } cases[] = {
      {"v001", 0, "Version 001\t640x480pixels\tRGB Color OK\n"},
      {"file", 1, "Version 0\t640x480pixels\tGreyscale OK\n"},
      {"v011", 2, "Version 011\t640x480pixels\tIndexed Color OK\n"},
      {"v003", 3, "Version 003\t640x480pixels\tUnknown Image Type OK\n"},
      // only the last byte of the type is examined
      {"v002", 0x01000101, "Version 002\t640x480pixels\tGreyscale OK\n"},
  };
  // 0x01000101 passes as Greyscale because its low byte, at offset 25, is 01. "file" prints as
  // Version 0, and a "v" tag prints its digits as written, leading zeros kept.
  for (const Case& c : cases) {
    ProbeRun r = run_probe(probe_xcf, xcf(c.tag, 640, 480, c.type));
    EXPECT_TRUE(r.taken);
    EXPECT_EQ(r.report, "t:\tGIMP XCF image data:\t" + c.items);
    EXPECT_EQ(r.entry.format, Format::Xcf);
    EXPECT_EQ(r.entry.status, Verdict::Ok);
    EXPECT_EQ(r.entry.width, 640);
    EXPECT_EQ(r.entry.height, 480);
  }
}

TEST(Xcf, RenameModePrintsNothingAndFillsTheSameEntry) {
  ProbeRun r = run_probe(probe_xcf, xcf("v001", 3, 2, 0), Mode::Rename);
  EXPECT_TRUE(r.taken);
  EXPECT_EQ(r.report, "");
  EXPECT_EQ(r.entry.status, Verdict::Ok);
  EXPECT_EQ(r.entry.width, 3);
  EXPECT_EQ(r.entry.height, 2);
  r = run_probe(probe_xcf, xcf("vers", 3, 2, 0), Mode::Rename);
  EXPECT_EQ(r.report, "");
  EXPECT_EQ(r.entry.status, Verdict::Bad);
}

TEST(Xcf, UnknownVersionTagIsBadRightAfterTheLabel) {
  struct Case {
    std::string bytes;
    Fault fault;  // met at the version tag
  } cases[] = {
      {"gimp xcf vers" + std::string(1, '\0') + be32s(5) + be32s(5) + be32s(0),
       Fault::BadSignature},
      {"gimp xcf x001" + std::string(1, '\0') + be32s(5) + be32s(5) + be32s(0),
       Fault::BadSignature},
      {"gimp xcf FILE" + std::string(1, '\0') + be32s(5) + be32s(5) + be32s(0),
       Fault::BadSignature},
      {"gimp xcf v" + std::string(20, '\0'), Fault::BadSignature},
      {"gimp xcf v1a2" + std::string(20, '\0'), Fault::BadSignature},
      {"gimp xcf fil", Fault::Truncated},
      {"gimp xcf v", Fault::Truncated},
      {"gimp xcf ", Fault::Truncated},
  };
  // "fil" (12 bytes) could still become "file" and a lone "v" (10 bytes) could still become a tag.
  // At 9 bytes the empty tag matches zero bytes of "file". All three are therefore Truncated,
  // while a "v" followed by a zero byte in a longer file has no digits and is BadSignature.
  for (const Case& c : cases) {
    ProbeRun r = run_probe(probe_xcf, c.bytes);
    EXPECT_TRUE(r.taken);
    EXPECT_EQ(r.report, "t:\tGIMP XCF image data:\tBAD\n") << c.bytes;
    EXPECT_EQ(r.entry.format, Format::Xcf);
    EXPECT_EQ(r.entry.status, Verdict::Bad);
    EXPECT_EQ(r.entry.fault, c.fault) << c.bytes;
    EXPECT_EQ(r.entry.fault_offset, 9u) << c.bytes;
    // Width and height are zeroed before the version is checked, so a bad tag leaves them 0.
    EXPECT_EQ(r.entry.width, 0);
    EXPECT_EQ(r.entry.height, 0);
  }
}

// A short file is judged on the bytes that it has: the fields up to the
// image type must be there.
TEST(Xcf, ShortFiles) {
  std::string full = xcf("v001", 7, 9, 1);
  struct Case {
    size_t size;
    std::string items;
  } cases[] = {
      {13, "Version 001\tBAD\n"},
      {14, "Version 001\tBAD\n"},
      {25, "Version 001\tBAD\n"},
      {26, "Version 001\t7x9pixels\tGreyscale OK\n"},
      {32, "Version 001\t7x9pixels\tGreyscale OK\n"},
  };
  // At 13 bytes the digits are all present, so the version prints. Up to 25 bytes the type's last
  // byte is missing, giving Truncated at 14, where the width starts. 26 is the shortest length
  // that passes.
  for (const Case& c : cases) {
    ProbeRun r = run_probe(probe_xcf, full.substr(0, c.size));
    EXPECT_TRUE(r.taken);
    EXPECT_EQ(r.report, "t:\tGIMP XCF image data:\t" + c.items) << c.size;
    EXPECT_EQ(r.entry.status, c.size >= 26 ? Verdict::Ok : Verdict::Bad);
    // The canvas fields start after the label and the version tag.
    EXPECT_EQ(r.entry.fault, c.size >= 26 ? Fault::None : Fault::Truncated);
    if (c.size < 26) {
      EXPECT_EQ(r.entry.fault_offset, 14u);
    }
    EXPECT_EQ(r.entry.width, c.size >= 26 ? 7 : 0);
  }
  // A four-digit tag without its zero byte.
  ProbeRun r = run_probe(probe_xcf, "gimp xcf v0123");
  EXPECT_EQ(r.report, "t:\tGIMP XCF image data:\tVersion 0123\tBAD\n");
}

// Canvas sizes are unsigned 32-bit numbers: any size is OK, and the entry
// holds the size as printed, 2^31 and more included.
TEST(Xcf, AnyCanvasSizeIsOk) {
  struct Case {
    uint32_t width, height;
    const char* size;
  } cases[] = {
      {0x80000000u, 480, "2147483648x480"},
      {640, 0xFFFFFFFFu, "640x4294967295"},
      {0xFFFFFFFFu, 0x80000001u, "4294967295x2147483649"},
      {0, 0, "0x0"},
  };
  // %u prints the full unsigned value, and the entry holds the same value widened to 64 bits.
  // 0x80000000 therefore stays 2147483648.
  for (const Case& c : cases) {
    for (Mode mode : {Mode::Info, Mode::Rename}) {
      ProbeRun r = run_probe(probe_xcf, xcf("v001", c.width, c.height, 0), mode);
      EXPECT_EQ(r.report, mode == Mode::Info
                              ? std::string("t:\tGIMP XCF image data:\tVersion 001\t") + c.size +
                                    "pixels\tRGB Color OK\n"
                              : "");
      EXPECT_EQ(r.entry.status, Verdict::Ok) << c.size;
      EXPECT_EQ(r.entry.width, int64_t{c.width});
      EXPECT_EQ(r.entry.height, int64_t{c.height});
    }
  }
}

TEST(Xcf, NotRecognisedWithoutSignature) {
  for (const std::string& bytes :
       {std::string(""), std::string("gimp xcf"), std::string("GIMP XCF v001"),
        std::string("gimp_xcf v001") + std::string(20, '\0')}) {
    // The empty file and "gimp xcf" are shorter than the 9-byte signature, and the others differ
    // in case or one byte. The probe returns before printing the name, so the report stays empty.
    ProbeRun r = run_probe(probe_xcf, bytes);
    EXPECT_FALSE(r.taken) << bytes;
    EXPECT_EQ(r.report, "");
  }
}
