#include "platform/marker_scan.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace {

// The bytes in a heap block of exactly their size, so that the sanitizers
// see any read past the end.
std::unique_ptr<unsigned char[]> exact_copy(const std::string& bytes) {
  std::unique_ptr<unsigned char[]> copy(new unsigned char[bytes.size()]);
  for (size_t i = 0; i < bytes.size(); ++i) copy[i] = static_cast<unsigned char>(bytes[i]);
  return copy;
}

void expect_every_variant(const std::string& bytes, size_t expected, const std::string& label) {
  std::unique_ptr<unsigned char[]> data = exact_copy(bytes);
  for (const MarkerScanVariant& v : marker_scan_variants())
    EXPECT_EQ(v.scan(data.get(), bytes.size()), expected) << v.name << ": " << label;
  EXPECT_EQ(find_marker(data.get(), bytes.size()), expected) << label;
}

std::string filler(size_t n) {
  std::string s;
  for (size_t i = 0; i < n; ++i) s += static_cast<char>(0x11 + i % 0xE0);  // never 0xFF
  return s;
}

TEST(MarkerScan, FindsTheFirstFfThatIsNotStuffed) {
  const std::string ff00("\xFF\x00", 2);
  struct Case {
    const char* label;
    std::string bytes;
    size_t expected;
  } cases[] = {
      {"empty", "", 0},
      {"no 0xFF", filler(300), 300},
      {"stuffed bytes only", ff00 + ff00 + filler(100) + ff00, 106},
      {"end of image after stuffed bytes", ff00 + filler(40) + "\xFF\xD9", 42},
      {"restart marker", filler(70) + "\xFF\xD3" + filler(10), 70},
      {"fill bytes before a marker: the first of them", filler(33) + "\xFF\xFF\xFF\xC4", 33},
      {"fill byte before a stuffed zero", filler(5) + "\xFF\xFF" + std::string(1, '\0'), 5},
      {"0xFF as the last byte", filler(63) + "\xFF", 63},
      {"0xFF 0x00 as the last two bytes", filler(62) + ff00, 64},
      {"a zero before 0xFF is data", std::string(20, '\0') + "\xFF\x01", 20},
  };
  for (const Case& c : cases) expect_every_variant(c.bytes, c.expected, c.label);
}

// A marker, a stuffed pair and a lone last 0xFF at every offset across the
// edges of 16-, 32- and 64-byte blocks, in buffers of every size up to
// three blocks: each body against the expected offset.
TEST(MarkerScan, AgreesAtEveryOffsetOfABlockEdge) {
  for (size_t size = 1; size <= 200; ++size) {
    for (size_t at = 0; at < size; ++at) {
      std::string marker = filler(size);
      marker[at] = '\xFF';
      if (at + 1 < size) marker[at + 1] = '\xDA';
      expect_every_variant(marker, at,
                           "marker at " + std::to_string(at) + " of " + std::to_string(size));
      std::string stuffed = filler(size);
      stuffed[at] = '\xFF';
      size_t expected = at;  // a 0xFF that ends the data counts
      if (at + 1 < size) {
        stuffed[at + 1] = '\0';
        expected = size;
      }
      expect_every_variant(stuffed, expected,
                           "stuffed at " + std::to_string(at) + " of " + std::to_string(size));
    }
  }
}

// Random bytes with many 0xFF, 0x00 and marker codes: every body gives the
// portable one's answer from every start.
TEST(MarkerScan, VariantsAgreeOnDenseData) {
  std::string bytes;
  unsigned state = 12345;
  const char alphabet[] = {'\xFF', '\0', '\xD0', '\xD9', '\x41'};
  for (int i = 0; i < 4096; ++i) {
    state = state * 1103515245u + 12345u;
    bytes += alphabet[(state >> 16) % 5];
  }
  std::unique_ptr<unsigned char[]> data = exact_copy(bytes);
  for (size_t from = 0; from < bytes.size(); from += 7) {
    size_t expected = find_marker_portable(data.get() + from, bytes.size() - from);
    for (const MarkerScanVariant& v : marker_scan_variants())
      ASSERT_EQ(v.scan(data.get() + from, bytes.size() - from), expected) << v.name << " " << from;
  }
}

}  // namespace
