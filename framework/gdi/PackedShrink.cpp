// The one-pass shrink of short spans: AVX2 eight columns at a time, AVX-512 sixteen.
#include "framework/gdi/PackedShrink.h"

#include <algorithm>
#include <cstring>

#if defined(__GNUC__) && defined(__x86_64__)
#include <immintrin.h>
#define GRAVNEL_HAVE_AVX2_PATH 1
#endif

namespace fw {
namespace {

#if defined(GRAVNEL_HAVE_AVX2_PATH)
constexpr int kPackedRows = PackedSpans::kMaxRows;

template <int kRows>
__attribute__((target("avx2"))) inline __m256i AndOfRows(const std::uint32_t* const* rows, int count, std::size_t x) {
  __m256i v = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(rows[0] + x));
  const int n = kRows > 0 ? kRows : count;
  for (int r = 1; r < n; ++r) v = _mm256_and_si256(v, _mm256_loadu_si256(reinterpret_cast<const __m256i*>(rows[r] + x)));
  return v;
}

// The same for the last pixels of a row: `valid` of the eight lanes are read, the others are
// zero, and no byte beyond the row is touched (the row may end its allocation).
template <int kRows>
__attribute__((target("avx2"))) inline __m256i AndOfRowsEnd(const std::uint32_t* const* rows, int count, std::size_t x,
                                                             std::size_t valid) {
  const __m256i mask = _mm256_cmpgt_epi32(_mm256_set1_epi32(static_cast<int>(std::min<std::size_t>(valid, 8))),
                                          _mm256_setr_epi32(0, 1, 2, 3, 4, 5, 6, 7));
  __m256i v = _mm256_maskload_epi32(reinterpret_cast<const int*>(rows[0] + x), mask);
  const int n = kRows > 0 ? kRows : count;
  for (int r = 1; r < n; ++r) v = _mm256_and_si256(v, _mm256_maskload_epi32(reinterpret_cast<const int*>(rows[r] + x), mask));
  return v;
}

// Eight columns at a time: the covered source rows are ANDed (`a`, the next chunk's `b`);
// shifting `a` against `b` in registers gives at each column the AND of the kShort or kShort + 1
// pixels from there on; the lanes where a span begins are packed to the front, to be stored at
// the chunk's first destination pixel, the next chunk's store overwriting the lanes beyond.
template <int kShort>
__attribute__((target("avx2"), always_inline)) inline __m256i PackedChunk(__m256i a, __m256i b,
                                                                          const std::uint8_t* longer,
                                                                          const std::uint8_t* lanes) {
  // Pixels x + 4 ... x + 11, from which the shifts by one, two and three are taken.
  const __m256i middle = _mm256_permute2x128_si256(a, b, 0x21);
  const __m256i and2 = _mm256_and_si256(a, _mm256_alignr_epi8(middle, a, 4));
  const __m256i and3 = kShort >= 2 ? _mm256_and_si256(and2, _mm256_alignr_epi8(middle, a, 8)) : and2;
  const __m256i and4 = kShort >= 3 ? _mm256_and_si256(and3, _mm256_alignr_epi8(middle, a, 12)) : and3;
  const __m256i shortSpan = kShort == 1 ? a : kShort == 2 ? and2 : and3;
  const __m256i longSpan = kShort == 1 ? and2 : kShort == 2 ? and3 : and4;
  std::uint64_t longerBytes, laneBytes;
  std::memcpy(&longerBytes, longer, 8);
  std::memcpy(&laneBytes, lanes, 8);
  const __m256i isLonger = _mm256_cvtepi8_epi32(_mm_cvtsi64_si128(static_cast<long long>(longerBytes)));
  const __m256i spans = _mm256_blendv_epi8(shortSpan, longSpan, isLonger);
  return _mm256_permutevar8x32_epi32(spans, _mm256_cvtepu8_epi32(_mm_cvtsi64_si128(static_cast<long long>(laneBytes))));
}

template <int kRows, int kShort>
__attribute__((target("avx2"))) void ShrinkPackedAvx2(const std::uint32_t* const* rowsIn, int count,
                                                      std::uint32_t* __restrict out, const PackedSpans& p,
                                                      std::size_t n) {
  // Locals, so that the stores into `out` are not taken to change them.
  const int rowCount = kRows > 0 ? kRows : count;
  const std::uint32_t* rows[kPackedRows] = {};
  for (int r = 0; r < rowCount; ++r) rows[r] = rowsIn[r];
  const std::uint8_t* __restrict longer = p.longer.data();
  const std::uint8_t* __restrict lanes = p.lanes.data();
  const std::uint32_t* __restrict at = p.at.data();
  const std::size_t chunks = p.at.size() - 1;  // ceil(n / 8)
  __m256i a = n >= 8 ? AndOfRows<kRows>(rows, count, 0) : AndOfRowsEnd<kRows>(rows, count, 0, n);
  std::size_t c = 0;
  for (const std::size_t whole = std::min(p.fullChunks, n >= 16 ? (n - 16) / 8 + 1 : 0); c < whole; ++c) {
    const __m256i b = AndOfRows<kRows>(rows, count, 8 * c + 8);
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(out + at[c]), PackedChunk<kShort>(a, b, longer + 8 * c, lanes + 8 * c));
    a = b;
  }
  // The last chunks: the next chunk's pixels are read only as far as the row goes.
  for (; c < chunks; ++c) {
    const std::size_t x = 8 * c + 8;
    const __m256i b = x + 8 <= n ? AndOfRows<kRows>(rows, count, x)
                                 : x < n ? AndOfRowsEnd<kRows>(rows, count, x, n - x) : _mm256_setzero_si256();
    const __m256i packed = PackedChunk<kShort>(a, b, longer + 8 * c, lanes + 8 * c);
    if (c < p.fullChunks) {
      _mm256_storeu_si256(reinterpret_cast<__m256i*>(out + at[c]), packed);
    } else {
      alignas(32) std::uint32_t lane[8];
      _mm256_store_si256(reinterpret_cast<__m256i*>(lane), packed);
      for (std::size_t k = at[c], j = 0; k < at[c + 1]; ++k, ++j) out[k] = lane[j];
    }
    a = b;
  }
}

// GCC 12 takes the undefined vector inside its own _mm512_alignr_epi32 for an uninitialised use.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"
template <int kRows>
__attribute__((target("avx512f"))) inline __m512i AndOfRows512(const std::uint32_t* const* rows, int count, std::size_t x,
                                                               __mmask16 valid) {
  __m512i v = _mm512_maskz_loadu_epi32(valid, rows[0] + x);
  const int n = kRows > 0 ? kRows : count;
  for (int r = 1; r < n; ++r) v = _mm512_and_si512(v, _mm512_maskz_loadu_epi32(valid, rows[r] + x));
  return v;
}

template <int kRows>
__attribute__((target("avx512f"))) inline __m512i AndOfRows512Whole(const std::uint32_t* const* rows, int count,
                                                                    std::size_t x) {
  __m512i v = _mm512_loadu_si512(rows[0] + x);
  const int n = kRows > 0 ? kRows : count;
  for (int r = 1; r < n; ++r) v = _mm512_and_si512(v, _mm512_loadu_si512(rows[r] + x));
  return v;
}

// Sixteen columns at a time: the shifts are single instructions, and the spans beginning in the
// chunk are compressed to the front by their column bits.
template <int kShort>
__attribute__((target("avx512f"), always_inline)) inline __m512i PackedChunk512(__m512i a, __m512i b,
                                                                                __mmask16 longer, __mmask16 begins) {
  const __m512i and2 = _mm512_and_si512(a, _mm512_alignr_epi32(b, a, 1));
  const __m512i and3 = kShort >= 2 ? _mm512_and_si512(and2, _mm512_alignr_epi32(b, a, 2)) : and2;
  const __m512i and4 = kShort >= 3 ? _mm512_and_si512(and3, _mm512_alignr_epi32(b, a, 3)) : and3;
  const __m512i shortSpan = kShort == 1 ? a : kShort == 2 ? and2 : and3;
  const __m512i longSpan = kShort == 1 ? and2 : kShort == 2 ? and3 : and4;
  return _mm512_maskz_compress_epi32(begins, _mm512_mask_blend_epi32(longer, shortSpan, longSpan));
}

template <int kRows, int kShort>
__attribute__((target("avx512f"))) void ShrinkPackedAvx512(const std::uint32_t* const* rowsIn, int count,
                                                          std::uint32_t* __restrict out, const PackedSpans& p,
                                                          std::size_t n) {
  const int rowCount = kRows > 0 ? kRows : count;
  const std::uint32_t* rows[kPackedRows] = {};
  for (int r = 0; r < rowCount; ++r) rows[r] = rowsIn[r];
  const std::uint16_t* __restrict begins = p.begins16.data();
  const std::uint16_t* __restrict longer = p.longer16.data();
  const std::uint32_t* __restrict at = p.at.data();
  const std::size_t chunks = p.at.size() - 1;
  const auto validFrom = [n](std::size_t x) -> __mmask16 {
    return x >= n ? 0 : n - x >= 16 ? 0xFFFF : static_cast<__mmask16>((1u << (n - x)) - 1);
  };
  __m512i a = AndOfRows512<kRows>(rows, count, 0, validFrom(0));
  // Whole chunks first: their next chunk lies inside the row and is read without a mask.
  const std::size_t whole = std::min(p.fullChunks, n >= 32 ? (n - 32) / 16 + 1 : 0);
  std::size_t c = 0;
  for (; c < whole; ++c) {
    const __m512i b = AndOfRows512Whole<kRows>(rows, count, 16 * c + 16);
    _mm512_storeu_si512(out + at[c], PackedChunk512<kShort>(a, b, longer[c], begins[c]));
    a = b;
  }
  // The last chunks: the next chunk's pixels are read only as far as the row goes.
  for (; c < chunks; ++c) {
    const std::size_t x = 16 * c + 16;
    const __m512i b = AndOfRows512<kRows>(rows, count, x, validFrom(x));
    const __m512i packed = PackedChunk512<kShort>(a, b, longer[c], begins[c]);
    if (c < p.fullChunks)
      _mm512_storeu_si512(out + at[c], packed);
    else
      _mm512_mask_storeu_epi32(out + at[c], static_cast<__mmask16>((1u << (at[c + 1] - at[c])) - 1), packed);
    a = b;
  }
}

#pragma GCC diagnostic pop

template <int kRows>
void ShrinkFor(const PackedSpans& p, const std::uint32_t* const* rows, int count, std::size_t n, std::uint32_t* out) {
  switch (p.shortest + (p.wide ? 10 : 0)) {
    case 1: ShrinkPackedAvx2<kRows, 1>(rows, count, out, p, n); break;
    case 2: ShrinkPackedAvx2<kRows, 2>(rows, count, out, p, n); break;
    case 3: ShrinkPackedAvx2<kRows, 3>(rows, count, out, p, n); break;
    case 11: ShrinkPackedAvx512<kRows, 1>(rows, count, out, p, n); break;
    case 12: ShrinkPackedAvx512<kRows, 2>(rows, count, out, p, n); break;
    default: ShrinkPackedAvx512<kRows, 3>(rows, count, out, p, n); break;
  }
}
#endif

}  // namespace

bool MakePackedSpans(const std::vector<SourceSpan>& spans, int first, std::size_t n, StretchVectors vectors,
                     PackedSpans* p) {
#if !defined(GRAVNEL_HAVE_AVX2_PATH)
  return false;
#endif
  if (vectors < StretchVectors::Avx2 || spans.empty()) return false;
  int shortest = spans.front().end - spans.front().begin, longest = shortest;
  for (std::size_t k = 0; k < spans.size(); ++k) {
    shortest = std::min(shortest, spans[k].end - spans[k].begin);
    longest = std::max(longest, spans[k].end - spans[k].begin);
    if (k > 0 && spans[k].begin <= spans[k - 1].begin) return false;
  }
  if (longest > 4 || longest - shortest > 1) return false;
  // Spans all of 4 are the longer spans of 3 and 4.
  p->shortest = std::min(shortest, 3);
  p->wide = vectors == StretchVectors::Avx512;
  const unsigned shift = p->wide ? 4 : 3;  // a chunk is 1 << shift columns
  const std::size_t width = std::size_t{1} << shift, chunks = (n + width - 1) >> shift, count = spans.size();
  p->at.assign(chunks + 1, static_cast<std::uint32_t>(count));
  if (p->wide) {
    p->begins16.assign(chunks, 0);
    p->longer16.assign(chunks, 0);
  } else {
    p->longer.assign(n + 8, 0);
    p->lanes.assign(8 * chunks, 0);
  }
  std::size_t unset = 0, lane = 0;  // the first chunk whose first pixel is not known yet; lanes used
  for (std::size_t k = 0; k < count; ++k) {
    const std::size_t b = static_cast<std::size_t>(spans[k].begin - first), c = b >> shift, column = b & (width - 1);
    // Chunks up to this one where no span began start at this pixel too.
    for (; unset <= c; ++unset, lane = 0) p->at[unset] = static_cast<std::uint32_t>(k);
    const bool isLonger = spans[k].end - spans[k].begin > p->shortest;
    if (p->wide) {
      p->begins16[c] = static_cast<std::uint16_t>(p->begins16[c] | (1u << column));
      if (isLonger) p->longer16[c] = static_cast<std::uint16_t>(p->longer16[c] | (1u << column));
    } else {
      p->lanes[8 * c + lane++] = static_cast<std::uint8_t>(column);
      if (isLonger) p->longer[b] = 0xFF;
    }
  }
  p->fullChunks = 0;
  while (p->fullChunks < chunks && p->at[p->fullChunks] + width <= count) ++p->fullChunks;
  return true;
}

void ShrinkPackedRow(const PackedSpans& p, const std::uint32_t* const* rows, int count, std::size_t n,
                     std::uint32_t* out) {
#if defined(GRAVNEL_HAVE_AVX2_PATH)
  switch (count) {
    case 1: ShrinkFor<1>(p, rows, count, n, out); break;
    case 2: ShrinkFor<2>(p, rows, count, n, out); break;
    case 3: ShrinkFor<3>(p, rows, count, n, out); break;
    default: ShrinkFor<0>(p, rows, count, n, out); break;
  }
#else
  (void)p, (void)rows, (void)count, (void)n, (void)out;
#endif
}

}  // namespace fw
