// The vector scans for line starts: SSE2 everywhere on x86-64, AVX2 where the processor has it.
#include "framework/core/LineStartScan.h"

#include <cstdint>

#if defined(__x86_64__) && defined(__GNUC__)
#include <immintrin.h>
#elif defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace fw {

#if defined(__SSE2__)
// Searches a block in steps of 64 bytes for an LF followed by the wanted first one or two
// characters, or for a 0x1A in text mode. ScanLineStarts picks the AVX2 or SSE2 scan where it is
// built in, and both keep the same step and bound, so they stop at the same position. With `hit`
// set the result is the earliest match; otherwise everything before the result has been checked
// and the caller goes on from there byte by byte.
std::size_t ScanLineStartsSse2(const LineStartScan& scan, const char* base, std::size_t i, std::size_t end, bool& hit) {
  const char first = scan.first, second = scan.second;
  const bool two = scan.two, text = scan.text;
  hit = false;
  const __m128i lf = _mm_set1_epi8('\n');
  const __m128i sub = _mm_set1_epi8(0x1A);
  const __m128i textMask = text ? _mm_set1_epi8(-1) : _mm_setzero_si128();
  const __m128i c1 = _mm_set1_epi8(first);
  const __m128i c2 = _mm_set1_epi8(second);
  auto load = [&](std::size_t p) { return _mm_loadu_si128(reinterpret_cast<const __m128i*>(base + p)); };
  auto hits = [&](std::size_t p) {
    const __m128i v = load(p);
    __m128i m = _mm_and_si128(_mm_cmpeq_epi8(v, lf), _mm_cmpeq_epi8(load(p + 1), c1));
    if (two) m = _mm_and_si128(m, _mm_cmpeq_epi8(load(p + 2), c2));
    // A 0x1A counts whatever follows it, while an LF needs its followers; outside text mode the
    // zero mask drops the 0x1A matches.
    return _mm_or_si128(m, _mm_and_si128(_mm_cmpeq_epi8(v, sub), textMask));
  };
  // The last load starts at i + 50 and reads up to i + 65, hence the 2 extra bytes. With `end` at
  // 100 one step runs and 36 bytes are left over. Testing `end` first keeps the unsigned
  // subtraction from wrapping.
  for (; end >= 64 + 2 && i <= end - (64 + 2); i += 64) {
    const __m128i m0 = hits(i), m1 = hits(i + 16), m2 = hits(i + 32), m3 = hits(i + 48);
    if (_mm_movemask_epi8(_mm_or_si128(_mm_or_si128(m0, m1), _mm_or_si128(m2, m3))) == 0) continue;
    const std::uint64_t mask = static_cast<std::uint64_t>(static_cast<unsigned>(_mm_movemask_epi8(m0))) |
                               static_cast<std::uint64_t>(static_cast<unsigned>(_mm_movemask_epi8(m1))) << 16 |
                               static_cast<std::uint64_t>(static_cast<unsigned>(_mm_movemask_epi8(m2))) << 32 |
                               static_cast<std::uint64_t>(static_cast<unsigned>(_mm_movemask_epi8(m3))) << 48;
    hit = true;
    // The lowest set bit is the earliest match: byte 5 of m1 is bit 21, giving i + 21. The mask
    // can't be zero here, for which the count would be undefined.
    return i + static_cast<std::size_t>(__builtin_ctzll(mask));
  }
  return i;
}
#endif

#if defined(__x86_64__) && defined(__GNUC__)
// Written without lambdas: they would not take the function's instruction set.
__attribute__((target("avx2"))) std::size_t ScanLineStartsAvx2(const LineStartScan& scan, const char* base, std::size_t i,
                                                                std::size_t end, bool& hit) {
  const char first = scan.first, second = scan.second;
  const bool two = scan.two, text = scan.text;
  hit = false;
  const __m256i lf = _mm256_set1_epi8('\n');
  const __m256i sub = _mm256_set1_epi8(0x1A);
  const __m256i textMask = text ? _mm256_set1_epi8(-1) : _mm256_setzero_si256();
  const __m256i c1 = _mm256_set1_epi8(first);
  const __m256i c2 = two ? _mm256_set1_epi8(second) : _mm256_set1_epi8(0);
  const __m256i any = _mm256_set1_epi8(-1);
  for (; end >= 64 + 2 && i <= end - (64 + 2); i += 64) {
    const char* p = base + i;
    const __m256i v0 = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(p));
    const __m256i v1 = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(p + 32));
    __m256i m0 = _mm256_and_si256(_mm256_cmpeq_epi8(v0, lf),
                                  _mm256_cmpeq_epi8(_mm256_loadu_si256(reinterpret_cast<const __m256i*>(p + 1)), c1));
    __m256i m1 = _mm256_and_si256(_mm256_cmpeq_epi8(v1, lf),
                                  _mm256_cmpeq_epi8(_mm256_loadu_si256(reinterpret_cast<const __m256i*>(p + 33)), c1));
    // Without a second character, all ones leave the LF and first-character match unchanged.
    const __m256i t0 = two ? _mm256_cmpeq_epi8(_mm256_loadu_si256(reinterpret_cast<const __m256i*>(p + 2)), c2) : any;
    const __m256i t1 = two ? _mm256_cmpeq_epi8(_mm256_loadu_si256(reinterpret_cast<const __m256i*>(p + 34)), c2) : any;
    m0 = _mm256_or_si256(_mm256_and_si256(m0, t0), _mm256_and_si256(_mm256_cmpeq_epi8(v0, sub), textMask));
    m1 = _mm256_or_si256(_mm256_and_si256(m1, t1), _mm256_and_si256(_mm256_cmpeq_epi8(v1, sub), textMask));
    const __m256i both = _mm256_or_si256(m0, m1);
    if (_mm256_testz_si256(both, both)) continue;
    const std::uint64_t mask = static_cast<std::uint64_t>(static_cast<unsigned>(_mm256_movemask_epi8(m0))) |
                               static_cast<std::uint64_t>(static_cast<unsigned>(_mm256_movemask_epi8(m1))) << 32;
    hit = true;
    return i + static_cast<std::size_t>(__builtin_ctzll(mask));
  }
  return i;
}
#endif


#if defined(__x86_64__) && defined(__GNUC__)
bool HaveAvx2() { return __builtin_cpu_supports("avx2"); }
#endif

std::size_t ScanLineStarts(const LineStartScan& scan, const char* base, std::size_t from, std::size_t end, bool& hit) {
  hit = false;
#if defined(__x86_64__) && defined(__GNUC__)
  // The processor is asked once, on the first call; running the AVX2 code without its support
  // would raise an illegal instruction.
  static const bool avx2 = HaveAvx2();
  return avx2 ? ScanLineStartsAvx2(scan, base, from, end, hit) : ScanLineStartsSse2(scan, base, from, end, hit);
#elif defined(__SSE2__)
  return ScanLineStartsSse2(scan, base, from, end, hit);
#else
  (void)scan;
  (void)base;
  (void)end;
  // With no vectors nothing is skipped: `hit` stays false and the caller's byte loop searches from
  // `from`.
  return from;
#endif
}

}  // namespace fw
