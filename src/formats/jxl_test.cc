/*
 * Tests probe_jxl on bare codestreams and on box containers that start with the 12-byte signature
 * box. Bits builds size headers bit by bit in the order BitReader in jxl.cc reads them, and box
 * and small_codestream assemble container files around them. The tests check the printed size,
 * which box supplies the codestream and Exif, the faults and their offsets for broken containers,
 * and inputs that must not be taken.
 */
#include "formats/jxl.h"

#include <gtest/gtest.h>

#include <vector>

#include "formats/exif_structure_test_util.h"

namespace {

// Bits written from the least significant bit of each byte on.
class Bits {
 public:
  // Appends the n low bits of value, least significant first, so fields pack in the order the
  // reader takes them.
  Bits& put(uint32_t value, unsigned n) {
    for (unsigned i = 0; i < n; ++i) bits_.push_back((value >> i) & 1);
    return *this;
  }
  std::string bytes() const {
    // Rounds up to whole bytes; unused high bits of the last byte stay 0. For example, 14 bits
    // give 2 bytes.
    std::string out((bits_.size() + 7) / 8, '\0');
    for (size_t i = 0; i < bits_.size(); ++i) {
      // Bit i lands in byte i/8 at position i%8, so bit 9 sets 0x02 of the second byte.
      if (bits_[i]) out[i / 8] = static_cast<char>(out[i / 8] | (1 << (i % 8)));
    }
    return out;
  }

 private:
  std::vector<bool> bits_;
};

// Byte for byte the signature box the container probe compares against.
const std::string SIGNATURE("\0\0\0\x0CJXL \x0D\x0A\x87\x0A", 12);

// A 32-bit big-endian size that counts the 8-byte header, then the type and the payload; a 12-byte
// payload gives size 20.
std::string box(const std::string& type, const std::string& payload) {
  return be32s(static_cast<uint32_t>(8 + payload.size())) + type + payload;
}

// A codestream whose size header gives multiples of 8 (the short form).
std::string small_codestream(uint32_t width, uint32_t height) {
  // Selector 1 picks the short form, then height/8-1 in 5 bits, ratio 0, and width/8-1 in 5 bits:
  // 14 bits, 2 bytes. So both edges must be multiples of 8 from 8 to 256. The four trailing bytes
  // give the codestream bytes after its header.
  return "\xFF\x0A" +
         Bits().put(1, 1).put(height / 8 - 1, 5).put(0, 3).put(width / 8 - 1, 5).bytes() +
         std::string(4, '\x55');
}

// An ftyp box whose payload is a brand, a zero minor version, and one compatible brand.
const std::string FTYP = box("ftyp", "jxl " + be32s(0) + "jxl ");

}  // namespace

TEST(Jxl, CodestreamSizeHeaders) {
  // The short form gives (n+1)*8: 3 and 7 give 32 high and 64 wide. Ratio 5 (16:9) with height 80
  // gives 80*16/9, truncated to 142.
  struct Case {
    const char* what;
    std::string header;  // after FF 0A
    // Long form: selector 0, 1, 2 or 3 reads 9, 13, 18 or 30 bits plus one. So 499 gives 500, 5000
    // gives 5001, 99999 gives 100000 (12:10 makes 120000 wide), 0x3FFFFFFF gives 1073741824, and
    // ratio 7 doubles height 3 to 6.
    std::string size;
  } cases[] = {
      {"short form", Bits().put(1, 1).put(3, 5).put(0, 3).put(7, 5).bytes(), "64x32"},
      {"short form with a ratio", Bits().put(1, 1).put(9, 5).put(5, 3).bytes(), "142x80"},
      {"9-bit height, 13-bit width",
       Bits().put(0, 1).put(0, 2).put(499, 9).put(0, 3).put(1, 2).put(5000, 13).bytes(),
       "5001x500"},
      {"18-bit height, ratio 12:10", Bits().put(0, 1).put(2, 2).put(99999, 18).put(2, 3).bytes(),
       "120000x100000"},
      {"30-bit edges",
       Bits().put(0, 1).put(3, 2).put(0x3FFFFFFF, 30).put(0, 3).put(3, 2).put(0, 30).bytes(),
       "1x1073741824"},
      {"ratio 2:1", Bits().put(0, 1).put(0, 2).put(2, 9).put(7, 3).bytes(), "6x3"},
  };
  for (const Case& c : cases) {
    ProbeRun r = run_probe(probe_jxl, "\xFF\x0A" + c.header);
    ASSERT_TRUE(r.taken) << c.what;
    EXPECT_EQ(r.report, "t:\tJPEG XL(codestream):\t" + c.size + "pixels\tOK\n") << c.what;
    EXPECT_EQ(r.entry.format, Format::Jxl);
  }
  // The header cut in its last edge.
  std::string cut = Bits().put(0, 1).put(3, 2).put(5, 30).put(0, 3).put(3, 2).bytes();
  // 38 bits in 5 bytes: the width's 30-bit field runs past the last byte, so BitReader reads zeros
  // and marks the header short.
  ProbeRun r = run_probe(probe_jxl, "\xFF\x0A" + cut);
  EXPECT_EQ(r.report, "t:\tJPEG XL(codestream):\tBAD\n");
  EXPECT_EQ(r.entry.fault, Fault::Truncated);
  // A bare codestream starts at offset 0 of the file, so that is where its fault is placed.
  EXPECT_EQ(r.entry.fault_offset, 0u);
}

TEST(Jxl, ContainerBoxes) {
  // An Exif payload is a 4-byte big-endian offset, then the TIFF structure; offset 0 means it
  // follows at once.
  std::string exif = box("Exif", be32s(0) + camera_exif());
  struct Case {
    const char* what;
    std::string boxes;
    std::string line;
  } cases[] = {
      {"whole codestream", FTYP + box("jxlc", small_codestream(16, 8)),
       "t:\tJPEG XL(container):\t16x8pixels\tOK\n"},
      {"Exif before the codestream", FTYP + exif + box("jxlc", small_codestream(8, 8)),
       "t:\tJPEG XL(container):\t" + CAMERA_ITEMS + "8x8pixels\tOK\n"},
      {"Exif after an offset",
       FTYP + box("Exif", be32s(2) + "xx" + camera_exif()) + box("jxlc", small_codestream(8, 8)),
       "t:\tJPEG XL(container):\t" + CAMERA_ITEMS + "8x8pixels\tOK\n"},
      {"partial codestreams",
       FTYP + box("jxlp", be32s(0) + small_codestream(24, 8)) +
           box("jxlp", be32s(0x80000001) + "rest"),
       "t:\tJPEG XL(container):\t24x8pixels\tOK\n"},
      {"compressed Exif not unpacked",
       FTYP + box("brob", "Exif" + std::string(9, '\x1B')) + box("jxlc", small_codestream(8, 16)),
       "t:\tJPEG XL(container):\t8x16pixels\tOK\n"},
      {"64-bit size",
       FTYP + be32s(1) + "jxlc" + be32s(0) +
           be32s(static_cast<uint32_t>(16 + small_codestream(8, 8).size())) +
           small_codestream(8, 8),
       "t:\tJPEG XL(container):\t8x8pixels\tOK\n"},
      {"last box to the end", FTYP + be32s(0) + "jxlc" + small_codestream(8, 8),
       "t:\tJPEG XL(container):\t8x8pixels\tOK\n"},
  };
  // The offset of 2 skips "xx". The first jxlp supplies the codestream after its 4-byte counter,
  // and the later jxlp is not read for the size. A brob box is walked past unread. Size field 1
  // takes a 64-bit size from the next 8 bytes. Size 0 runs to the end of the file.
  for (const Case& c : cases) {
    ProbeRun r = run_probe(probe_jxl, SIGNATURE + c.boxes);
    ASSERT_TRUE(r.taken) << c.what;
    EXPECT_EQ(r.report, c.line) << c.what;
    EXPECT_EQ(r.entry.status, Verdict::Ok) << c.what;
  }
  // Rename mode prints nothing, but the entry still gets the Exif date and the codestream size.
  ProbeRun r = run_probe(probe_jxl, SIGNATURE + FTYP + exif + box("jxlc", small_codestream(8, 8)),
                         Mode::Rename);
  EXPECT_EQ(r.report, "");
  EXPECT_EQ(r.entry.date, "2024:05:06 07:08:09");
  EXPECT_EQ(r.entry.width, 8);
}

TEST(Jxl, BrokenContainersAreBad) {
  std::string code = box("jxlc", small_codestream(8, 8));
  // Offset of the first box after the signature and ftyp boxes, where the cases' faults are
  // measured from.
  uint64_t after = SIGNATURE.size() + FTYP.size();
  struct Case {
    const char* what;
    std::string boxes;
    Fault fault;
    uint64_t at;
    std::string items;
  } cases[] = {
      {"box past the end", FTYP + code + be32s(100) + "xml ", Fault::LengthPastEnd,
       after + code.size(), "8x8pixels\t"},
      {"box smaller than its header", FTYP + be32s(7) + "jxlc" + code, Fault::SizeOutOfRange, after,
       ""},
      {"64-bit size smaller than its header",
       FTYP + be32s(1) + "jxlc" + be32s(0) + be32s(15) + code, Fault::SizeOutOfRange, after, ""},
      {"box header cut", FTYP + code + std::string("\1\2\3", 3), Fault::Truncated,
       after + code.size(), "8x8pixels\t"},
      {"no codestream", FTYP, Fault::BadHeader, after, ""},
      {"codestream without its signature", FTYP + box("jxlc", "\xFF\x0B\x00"), Fault::BadSignature,
       after + 8, ""},
      {"Exif offset past its box", FTYP + box("Exif", be32s(9) + "xx") + code, Fault::BadOffset,
       after + 8, "8x8pixels\t"},
  };
  // Faults met after the codestream was read still leave its size in the line, as with the box
  // past the end, the cut box header, and the bad Exif offset. Boxes too small for their own
  // header (7 below 8, 15 below 16) stop the walk before any codestream. Codestream and Exif
  // faults sit at the payload, 8 bytes into their box.
  for (const Case& c : cases) {
    ProbeRun r = run_probe(probe_jxl, SIGNATURE + c.boxes);
    ASSERT_TRUE(r.taken) << c.what;
    EXPECT_EQ(r.report, "t:\tJPEG XL(container):\t" + c.items + "BAD\n") << c.what;
    EXPECT_EQ(r.entry.fault, c.fault) << c.what;
    EXPECT_EQ(r.entry.fault_offset, c.at) << c.what;
  }
}

// Each is too short or differs from both accepted openings: one byte, a JPEG start, the signature
// missing its last byte, or the signature with its last byte changed.
TEST(Jxl, OtherFilesAreNotTaken) {
  for (const std::string& bytes :
       {std::string("\xFF"), std::string("\xFF\xD8\xFF"), SIGNATURE.substr(0, 11),
        std::string("\0\0\0\x0CJXL \r\n\x87\x0B", 12)}) {
    EXPECT_FALSE(run_probe(probe_jxl, bytes).taken);
  }
}
