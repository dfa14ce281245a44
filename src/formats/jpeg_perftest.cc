// Throughput of the JPEG marker walk over a large picture, against plainly
// reading (summing) the same bytes. The walk finds each 0xFF of the
// entropy-coded data at memchr speed, so it should come close to the sum.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <random>
#include <string>

#include "formats/jpeg.h"

namespace {

std::string segment(unsigned code, const std::string& payload) {
  size_t length = payload.size() + 2;
  return std::string{'\xFF', static_cast<char>(code), static_cast<char>(length >> 8),
                     static_cast<char>(length & 0xFF)} +
         payload;
}

// A JFIF picture with `size` bytes of entropy-coded data: random bytes,
// each 0xFF stuffed with a zero, a restart marker every 4 KiB.
const std::string& picture(size_t size) {
  static std::string bytes;
  if (bytes.size() >= size) return bytes;
  std::mt19937 random(12345);
  std::string data;
  data.reserve(size + size / 128);
  for (size_t i = 0; data.size() < size; ++i) {
    unsigned char c = static_cast<unsigned char>(random());
    data += static_cast<char>(c);
    if (c == 0xFF) data += '\0';
    if (i % 4096 == 4095) data += std::string{'\xFF', static_cast<char>(0xD0 + (i / 4096) % 8)};
  }
  bytes = "\xFF\xD8" + segment(0xE0, std::string("JFIF\0\x01\x02\x00\x00\x01\x00\x01\0\0", 14)) +
          segment(0xC0,
                  std::string("\x08\x10\x00\x10\x00\x03\x01\x22\x00\x02\x11\x01\x03\x11\x01", 15)) +
          segment(0xDA, std::string("\x03\x01\x00\x02\x11\x03\x11\x00\x3F\x00", 10)) + data +
          "\xFF\xD9";
  return bytes;
}

constexpr size_t PICTURE_SIZE = 16 << 20;

void BM_JpegWalk(benchmark::State& state) {
  const std::string& bytes = picture(PICTURE_SIZE);
  PictureFacts entry;
  for (auto _ : state) {
    // The same walk as Info, without a report.
    ProbeContext ctx{Input(reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size()),
                     "big.jpg", entry};
    bool taken = probe_jpeg(ctx);
    benchmark::DoNotOptimize(taken);
    if (!taken || entry.status != Verdict::Ok) state.SkipWithError("the walk did not reach EOI");
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) *
                          static_cast<int64_t>(bytes.size()));
}
BENCHMARK(BM_JpegWalk);

void BM_SumSameBytes(benchmark::State& state) {
  const std::string& bytes = picture(PICTURE_SIZE);
  for (auto _ : state) {
    uint64_t sum = 0;
    for (unsigned char c : bytes) sum += c;
    benchmark::DoNotOptimize(sum);
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) *
                          static_cast<int64_t>(bytes.size()));
}
BENCHMARK(BM_SumSameBytes);

// For comparison: looking at each byte through the bounded reader.
void BM_ByteAtATimeScan(benchmark::State& state) {
  const std::string& bytes = picture(PICTURE_SIZE);
  for (auto _ : state) {
    Input in(reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size());
    uint64_t marks = 0;
    for (int c = in.getc(); c >= 0; c = in.getc()) marks += c == 0xFF;
    benchmark::DoNotOptimize(marks);
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) *
                          static_cast<int64_t>(bytes.size()));
}
BENCHMARK(BM_ByteAtATimeScan);

}  // namespace
