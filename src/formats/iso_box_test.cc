/*
 * Tests BoxWalker on byte strings built with box() and compares each walk's boxes, fault and fault
 * offset with a table of cases. walk() drains a walker with next(), records each box as
 * type@offset+size, and reads fault() and fault_offset() once next() returns false. Child walks
 * come from children() on a header that the parent walk returned, and the tests check that a
 * child's fault leaves the parent sound and that nesting stops at MAX_BOX_DEPTH.
 */
#include "formats/iso_box.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "formats/probe_test_util.h"

namespace {

// The size counts the 8-byte header, so box("ftyp", "mif1") is 12 bytes long.
std::string box(const char* type, const std::string& payload) {
  return be32s(static_cast<uint32_t>(8 + payload.size())) + type + payload;
}

// The file's bytes in a block of exactly their size, so that an over-read
// is caught by the sanitizer build.
class Bytes {
 public:
  explicit Bytes(const std::string& s)
      : data_(static_cast<unsigned char*>(std::malloc(s.empty() ? 1 : s.size()))), size_(s.size()) {
    if (!s.empty()) std::memcpy(data_, s.data(), s.size());
  }
  ~Bytes() { std::free(data_); }
  Input input() const { return Input(data_, size_); }

 private:
  unsigned char* data_;
  size_t size_;
};

struct Walk {
  std::vector<std::string> boxes;  // "type@offset+size"
  Fault fault = Fault::None;
  uint64_t fault_offset = 0;
};

// The walker is taken by value, so this walk leaves the caller's copy at the position where it
// was.
Walk walk(BoxWalker w) {
  Walk r;
  BoxHeader b;
  while (w.next(&b)) {
    char type[5] = {static_cast<char>(b.type >> 24), static_cast<char>(b.type >> 16),
                    static_cast<char>(b.type >> 8), static_cast<char>(b.type), 0};
    r.boxes.push_back(std::string(type) + "@" + std::to_string(b.offset) + "+" +
                      std::to_string(b.size));
  }
  r.fault = w.fault();
  r.fault_offset = w.fault_offset();
  return r;
}

Walk walk_file(const std::string& bytes) {
  Bytes b(bytes);
  return walk(BoxWalker(b.input()));
}

}  // namespace

TEST(IsoBox, TopLevelSizesChainToTheEndOfTheFile) {
  struct Case {
    const char* what;
    std::string bytes;
    std::vector<std::string> boxes;
    Fault fault;
    uint64_t fault_offset;
  } cases[] = {
      {"two boxes",
       box("ftyp", "mif1") + box("free", ""),
       {"ftyp@0+12", "free@12+8"},
       Fault::None,
       0},
      {"size 0 runs to the end",
       box("ftyp", "mif1") + be32s(0) + "mdat" + "xyz",
       {"ftyp@0+12", "mdat@12+11"},
       Fault::None,
       0},
      {"64-bit size",
       be32s(1) + "mdat" + be32s(0) + be32s(20) + "abcd",
       {"mdat@0+20"},
       Fault::None,
       0},
      {"zero bytes after the last box",
       box("ftyp", "mif1") + std::string(13, '\0'),
       {"ftyp@0+12"},
       Fault::None,
       0},
      {"uuid box",
       be32s(28) + "uuid" + std::string(16, 'u') + "data",
       {"uuid@0+28"},
       Fault::None,
       0},
      {"past the end of the file",
       box("ftyp", "mif1") + be32s(100) + "mdat",
       {"ftyp@0+12"},
       Fault::LengthPastEnd,
       12},
      {"64-bit size past the end",
       be32s(1) + "mdat" + be32s(1) + be32s(0) + "abcd",
       {},
       Fault::LengthPastEnd,
       0},
      {"size below its header",
       box("ftyp", "mif1") + be32s(7) + "free",
       {"ftyp@0+12"},
       Fault::SizeOutOfRange,
       12},
      {"64-bit size below its header",
       be32s(1) + "mdat" + be32s(0) + be32s(15),
       {},
       Fault::SizeOutOfRange,
       0},
      {"header cut short",
       box("ftyp", "mif1") + be32s(8) + "fr",
       {"ftyp@0+12"},
       Fault::Truncated,
       12},
      {"64-bit size cut short", be32s(1) + "mdat" + be32s(0), {}, Fault::Truncated, 0},
      {"uuid cut short", be32s(28) + "uuid" + std::string(10, 'u'), {}, Fault::Truncated, 0},
      {"bytes after the last box",
       box("ftyp", "mif1") + "junk",
       {"ftyp@0+12"},
       Fault::Truncated,
       12},
  };
  // Worked sizes: the 64-bit case reads high 0 and low 20 behind a 16-byte header, and the uuid
  // box is 8 + 16 + 4 = 28 bytes. The 13 zero bytes read as a header with size 0 and type 0 and
  // pass as padding, while "junk" or a short "fr" header at the top level ends as Truncated.
  for (const Case& c : cases) {
    Walk r = walk_file(c.bytes);
    EXPECT_EQ(r.boxes, c.boxes) << c.what;
    EXPECT_EQ(r.fault, c.fault) << c.what;
    EXPECT_EQ(r.fault_offset, c.fault_offset) << c.what;
  }
}

TEST(IsoBox, ChildrenAreBoundedByTheirParent) {
  struct Case {
    const char* what;
    std::string payload;  // of a "meta" full box, after its version and flags
    std::vector<std::string> boxes;
    Fault fault;
    uint64_t fault_offset;
  } cases[] = {
      {"chained",
       box("hdlr", "pict") + box("pitm", "12"),
       {"hdlr@12+12", "pitm@24+10"},
       Fault::None,
       0},
      {"size 0 runs to the end of the parent",
       box("hdlr", "pict") + be32s(0) + "iinf",
       {"hdlr@12+12", "iinf@24+8"},
       Fault::None,
       0},
      {"past the parent",
       box("hdlr", "pict") + be32s(9) + "pitm",
       {"hdlr@12+12"},
       Fault::SizeOutOfRange,
       24},
      {"the parent ends inside a header",
       box("hdlr", "pict") + "abc",
       {"hdlr@12+12"},
       Fault::SizeOutOfRange,
       24},
      {"zero bytes are no padding inside a box",
       box("hdlr", "pict") + std::string(4, '\0'),
       {"hdlr@12+12"},
       Fault::SizeOutOfRange,
       24},
  };
  // Four zero bytes of version and flags open the meta payload, and skip 4 passes over them, so
  // the first child sits at 8 + 4 = 12.
  for (const Case& c : cases) {
    // The meta box stops short of a following box, which bounds nothing.
    Bytes b(box("meta", be32s(0) + c.payload) + box("free", "xxxxxxxx"));
    BoxWalker top(b.input());
    BoxHeader meta;
    ASSERT_TRUE(top.next(&meta));
    // A child that runs past its parent is SizeOutOfRange, not LengthPastEnd, even though the free
    // box after meta holds the bytes. All-zero bytes count as padding only at the top level.
    Walk r = walk(top.children(meta, 4));
    EXPECT_EQ(r.boxes, c.boxes) << c.what;
    EXPECT_EQ(r.fault, c.fault) << c.what;
    EXPECT_EQ(r.fault_offset, c.fault_offset) << c.what;
    // The child's fault stays in the child: the top walk goes on to the free box and ends sound.
    EXPECT_EQ(walk(top).fault, Fault::None) << c.what;
  }
}

TEST(IsoBox, NestingIsCapped) {
  std::string bytes = box("free", "");
  // Eighteen levels of dinf, two more than the cap, so the cap is reached before the boxes run
  // out.
  for (int i = 0; i < MAX_BOX_DEPTH + 2; ++i) bytes = box("dinf", bytes);
  Bytes b(bytes);
  BoxWalker w(b.input());
  BoxHeader h;
  ASSERT_TRUE(w.next(&h));
  int depth = 0;
  for (;;) {
    // children() adds one level and faults when the new depth exceeds MAX_BOX_DEPTH, so the walker
    // at depth 16 is the first one refused, after 16 successful steps.
    BoxWalker inner = w.children(h);
    if (inner.fault() != Fault::None) {
      EXPECT_EQ(inner.fault(), Fault::LimitExceeded);
      EXPECT_EQ(inner.fault_offset(), h.offset);
      break;
    }
    ASSERT_TRUE(inner.next(&h));
    w = inner;
    ++depth;
  }
  EXPECT_EQ(depth, MAX_BOX_DEPTH);
}

TEST(IsoBox, SkipPastThePayloadIsAFault) {
  Bytes b(box("iref", "12"));
  BoxWalker top(b.input());
  BoxHeader h;
  ASSERT_TRUE(top.next(&h));
  // The payload is 2 bytes, so a skip of 4 runs past it. The fault offset is the iref box's own
  // offset, 0.
  BoxWalker inner = top.children(h, 4);
  EXPECT_FALSE(inner.next(&h));
  EXPECT_EQ(inner.fault(), Fault::Truncated);
  EXPECT_EQ(inner.fault_offset(), 0u);
}

TEST(IsoBox, FourCharacterCodesAndFullBoxHeaders) {
  EXPECT_EQ(fourcc("ftyp"), 0x66747970u);
  // The first byte is the version and the next three bytes are the flags, giving 1 and 2.
  Bytes b(std::string("\x01\x00\x00\x02", 4) + "rest");
  Input in = b.input();
  uint32_t version = 0, flags = 0;
  EXPECT_TRUE(read_full_box_header(in, &version, &flags));
  EXPECT_EQ(version, 1u);
  EXPECT_EQ(flags, 2u);
  // Three bytes are too few for the 4-byte word, so the read fails.
  Input shorter = b.input().slice(0, 3);
  EXPECT_FALSE(read_full_box_header(shorter, &version, &flags));
}
