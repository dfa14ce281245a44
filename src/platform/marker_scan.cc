#include "platform/marker_scan.h"

#include <cstring>

#if defined(__x86_64__) || defined(_M_X64)
#define MARKER_SCAN_X86_64 1
#include <emmintrin.h>
#include <immintrin.h>
#endif

namespace {

bool is_marker_at(const unsigned char* data, size_t size, size_t i) {
  return data[i] == 0xFF && (i + 1 == size || data[i + 1] != 0x00);
}

// The portable search from `from`, also for the tails of the vector
// bodies: each 0xFF found at memchr speed, then the byte after it.
size_t find_from(const unsigned char* data, size_t size, size_t from) {
  for (size_t i = from; i < size; ++i) {
    const void* hit = std::memchr(data + i, 0xFF, size - i);
    if (hit == nullptr) return size;
    i = static_cast<size_t>(static_cast<const unsigned char*>(hit) - data);
    if (is_marker_at(data, size, i)) return i;
  }
  return size;
}

#ifdef MARKER_SCAN_X86_64

// How far ahead of the scan the next bytes are asked into the cache: a
// page, so that a mapped file's next page is on its way while this one is
// searched.
constexpr size_t PREFETCH_DISTANCE = 4096;

int lowest_bit(unsigned mask) { return __builtin_ctz(mask); }

// 16 bytes at a time: a lane is a hit when its byte is 0xFF and the next
// byte (the same load, one further) is not zero. Each load needs one byte
// past its lane, so the vector loop stops 16 bytes before the end.
size_t find_marker_sse2(const unsigned char* data, size_t size) {
  const __m128i ff = _mm_set1_epi8(static_cast<char>(0xFF));
  const __m128i zero = _mm_setzero_si128();
  size_t i = 0;
  for (; i + 16 < size; i += 16) {
    __builtin_prefetch(data + i + PREFETCH_DISTANCE);
    __m128i here = _mm_loadu_si128(reinterpret_cast<const __m128i*>(data + i));
    __m128i next = _mm_loadu_si128(reinterpret_cast<const __m128i*>(data + i + 1));
    __m128i hit = _mm_andnot_si128(_mm_cmpeq_epi8(next, zero), _mm_cmpeq_epi8(here, ff));
    unsigned mask = static_cast<unsigned>(_mm_movemask_epi8(hit));
    if (mask != 0) return i + static_cast<size_t>(lowest_bit(mask));
  }
  return find_from(data, size, i);
}

// The lanes of 32 bytes at `at` that hold a 0xFF followed by a non-zero
// byte (the load one further reads the byte after the last lane).
__attribute__((target("avx2"), always_inline)) inline __m256i marker_lanes(
    const unsigned char* at) {
  const __m256i here = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(at));
  const __m256i next = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(at + 1));
  return _mm256_andnot_si256(_mm256_cmpeq_epi8(next, _mm256_setzero_si256()),
                             _mm256_cmpeq_epi8(here, _mm256_set1_epi8(static_cast<char>(0xFF))));
}

// The same as SSE2, 64 bytes at a time in two 32-byte halves, for CPUs
// with AVX2; compiled for it alone, so the program needs no global AVX2
// option.
__attribute__((target("avx2"))) size_t find_marker_avx2(const unsigned char* data, size_t size) {
  size_t i = 0;
  for (; i + 64 < size; i += 64) {
    __builtin_prefetch(data + i + PREFETCH_DISTANCE);
    const __m256i low = marker_lanes(data + i);
    const __m256i high = marker_lanes(data + i + 32);
    const __m256i any = _mm256_or_si256(low, high);
    if (_mm256_testz_si256(any, any)) continue;
    unsigned mask = static_cast<unsigned>(_mm256_movemask_epi8(low));
    if (mask != 0) return i + static_cast<size_t>(lowest_bit(mask));
    mask = static_cast<unsigned>(_mm256_movemask_epi8(high));
    return i + 32 + static_cast<size_t>(lowest_bit(mask));
  }
  return i + find_marker_sse2(data + i, size - i);
}

bool has_avx2() { return __builtin_cpu_supports("avx2"); }

#endif

}  // namespace

size_t find_marker_portable(const unsigned char* data, size_t size) {
  return find_from(data, size, 0);
}

size_t find_marker(const unsigned char* data, size_t size) {
#ifdef MARKER_SCAN_X86_64
  return has_avx2() ? find_marker_avx2(data, size) : find_marker_sse2(data, size);
#else
  return find_marker_portable(data, size);
#endif
}

std::vector<MarkerScanVariant> marker_scan_variants() {
  std::vector<MarkerScanVariant> variants{{"portable", find_marker_portable}};
#ifdef MARKER_SCAN_X86_64
  variants.push_back({"sse2", find_marker_sse2});
  if (has_avx2()) variants.push_back({"avx2", find_marker_avx2});
#endif
  return variants;
}
