/*
 * Checks the byte-order reader and the IFD entry lookup on small hand-built buffers and on TIFF
 * files from TiffBuilder. Each IFD test loads the directory at offset 8 with load_ifd, then asks
 * find_ifd_entry for one tag and checks the type, the count and the file position of the value it
 * reports.
 */
#include "formats/ifd.h"

#include <gtest/gtest.h>

#include "formats/byte_order.h"
#include "formats/camera_test_util.h"

namespace {

TEST(ByteOrder, ReadsByTheMarkAndStaysInsideTheArea) {
  const unsigned char bytes[] = {0x12, 0x34, 0x56, 0x78, 0x9A};
  ByteReaderState s;
  s.buffer = Input(bytes, sizeof bytes);
  s.buffer_base = 0;
  uint32_t v = 0;
  // With the little-endian mark, offset 1 reads 0x34 0x56 as 0x5634, and four bytes from there
  // read as 0x9A785634.
  ASSERT_TRUE(s.set_order_from_mark(reinterpret_cast<const unsigned char*>("II")));
  EXPECT_TRUE(s.get_u16_at(1, &v));
  EXPECT_EQ(v, 0x5634u);
  EXPECT_TRUE(s.get_u32_at(1, &v));
  EXPECT_EQ(v, 0x9A785634u);
  ASSERT_TRUE(s.set_order_from_mark(reinterpret_cast<const unsigned char*>("MM")));
  EXPECT_TRUE(s.get_u16_at(3, &v));
  EXPECT_EQ(v, 0x789Au);
  // Positions whose bytes are not all inside read nothing.
  EXPECT_FALSE(s.get_u16_at(4, &v));
  EXPECT_EQ(v, 0u);
  EXPECT_FALSE(s.get_u32_at(2, &v));
  EXPECT_FALSE(s.get_u32_at(~uint64_t{0} - 1, &v));
  // A mark that is neither leaves the order alone.
  EXPECT_FALSE(s.set_order_from_mark(reinterpret_cast<const unsigned char*>("MI")));
  EXPECT_EQ(s.byte_order, ByteOrder::Big);
}

TEST(Ifd, ValuePositionsByType) {
  struct Case {
    uint16_t type;
    uint32_t count;
    bool out_of_line;
  };
  // A value stays in its entry when count times the type's size fits in four bytes: SHORT count 2
  // takes 4 bytes and stays, while SSHORT count 3 takes 6 and is found at offset 500.
  const Case cases[] = {
      {2, 4, false},           {2, 5, true}, {7, 4, false},
      {3, 2, false},           {8, 3, true}, {4, 1, false},
      {11, 2, true},           {5, 1, true}, {12, 1, true},
      {3, 0xFFFFFFFFu, false},  // counts compare as signed numbers
  };
  for (bool big : {false, true}) {
    for (const Case& c : cases) {
      TiffBuilder t(big);
      // The first entry fills the 12 bytes after the 2-byte count, so the tested entry starts 14
      // bytes into the IFD and its 4-byte value field starts 8 bytes later, at 8 + 14 + 8 = 30.
      t.add_short(1, 1).add(0x1234, c.type, c.count, t.u32(500));
      std::string bytes = t.tiff();
      ByteReaderState s;
      s.set_order_from_mark(reinterpret_cast<const unsigned char*>(bytes.data()));
      s.buffer = Input(reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size());
      IfdRecord record;
      load_ifd(s, record, 8);
      EXPECT_EQ(record.count, 2);
      FieldType type{};
      uint32_t count = 0;
      uint64_t position = 0;
      EXPECT_EQ(find_ifd_entry(record, s, TiffTag{0x1234}, &type, &count, &position), 14u);
      EXPECT_EQ(type, FieldType{c.type});
      EXPECT_EQ(count, c.count);
      EXPECT_EQ(position, c.out_of_line ? 500u : 8u + 14u + 8u) << c.type << " " << c.count;
    }
  }
}

TEST(Ifd, NotATypeLeavesTheValuePositionAlone) {
  for (uint16_t type : {0, 13, 0xFFFF}) {
    TiffBuilder t(false);
    t.add(7, type, 100, le32s(500));
    std::string bytes = t.tiff();
    ByteReaderState s;
    s.buffer = Input(reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size());
    IfdRecord record;
    load_ifd(s, record, 8);
    // Two bytes of count, one 12-byte entry and the 4-byte offset of the next IFD.
    EXPECT_EQ(record.size, 6u + 12u);  // no out-of-line bytes counted
    uint64_t position = 77;
    // The return is the entry's offset from the IFD start, 2 for the first entry, so 0 means that
    // the tag is absent.
    EXPECT_EQ(find_ifd_entry(record, s, TiffTag{7}, nullptr, nullptr, &position), 2u);
    EXPECT_EQ(position, 77u);
    EXPECT_EQ(find_ifd_entry(record, s, TiffTag{8}, nullptr, nullptr, &position), 0u);
  }
}

}  // namespace
