// Stretched copy with BLACKONWHITE: nearest pixel when enlarging, AND of the covered pixels when
// shrinking; 64-bit index arithmetic so that zooms near the 32-bit limits neither overflow nor
// cost more than the visible destination.
#include "framework/gdi/StretchSurface.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <vector>

#include "framework/gdi/BandWorkers.h"
#include "framework/gdi/SurfaceFill.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif
#if defined(__GNUC__) && defined(__x86_64__)
#include <immintrin.h>
#define GRAVNEL_HAVE_AVX2_PATH 1
#endif

namespace fw {
namespace {

// The source span [begin, end) that destination pixel i of an axis of `dn` pixels covers, for
// a source axis of `sn` pixels. Never empty: when enlarging it is the one pixel repeated.
struct Span {
  int begin;
  int end;
};

struct Axis {
  std::int64_t destFirst = 0;  // first destination coordinate the axis covers
  std::int64_t visibleFirst = 0, visibleEnd = 0;  // visible destination coordinates
  std::vector<Span> spans;  // one per visible destination coordinate, in source coordinates
};

bool MakeAxis(std::int64_t d, std::int64_t dn, std::int64_t s, std::int64_t sn, std::int64_t clipLo,
              std::int64_t clipHi, Axis* axis) {
  const bool mirror = (dn < 0) != (sn < 0);
  const std::int64_t dAbs = dn < 0 ? -dn : dn;
  const std::int64_t sAbs = sn < 0 ? -sn : sn;
  const std::int64_t dFirst = dn < 0 ? d + dn : d;
  const std::int64_t sFirst = sn < 0 ? s + sn : s;
  axis->destFirst = dFirst;
  axis->visibleFirst = std::max(dFirst, clipLo);
  axis->visibleEnd = std::min(dFirst + dAbs, clipHi);
  if (dAbs == 0 || sAbs == 0 || axis->visibleFirst >= axis->visibleEnd) return false;
  const std::size_t count = static_cast<std::size_t>(axis->visibleEnd - axis->visibleFirst);
  axis->spans.resize(count);
  // The visible coordinates are the unmirrored indices j in [jLow, jLow + count); their span
  // starts j * sAbs / dAbs are stepped through with one division for the first, as a division
  // per pixel of a 4K row costs more than the row's copy. j + 1 <= dAbs <= 2^32 and sAbs <= 2^32,
  // so the products stay far below 2^63.
  const std::int64_t iFirst = axis->visibleFirst - dFirst;
  const std::int64_t jLow = mirror ? dAbs - (iFirst + static_cast<std::int64_t>(count)) : iFirst;
  const std::int64_t step = sAbs / dAbs, stepRest = sAbs % dAbs;
  std::int64_t q = jLow * sAbs / dAbs, r = jLow * sAbs % dAbs;
  for (std::size_t k = 0; k < count; ++k) {
    const std::int64_t b = q;
    q += step;
    r += stepRest;
    if (r >= dAbs) {
      ++q;
      r -= dAbs;
    }
    const std::int64_t e = std::max(b + 1, q);  // q is now (j + 1) * sAbs / dAbs
    axis->spans[mirror ? count - 1 - k : k] = Span{static_cast<int>(sFirst + b), static_cast<int>(sFirst + e)};
  }
  return true;
}

// out[k] = a[k] & b[k]: the AND of whole rows is most of a shrink's work, so it goes four pixels
// at a time where the processor has SSE2 (every x86-64 does), else two per 64-bit word. `out` may
// be `a` (accumulating) but never overlaps `b` otherwise.
void AndRows(std::uint32_t* out, const std::uint32_t* a, const std::uint32_t* b, std::size_t n) {
  std::size_t k = 0;
#if defined(__SSE2__)
  for (; k + 8 <= n; k += 8) {
    const __m128i x0 = _mm_loadu_si128(reinterpret_cast<const __m128i*>(a + k));
    const __m128i x1 = _mm_loadu_si128(reinterpret_cast<const __m128i*>(a + k + 4));
    const __m128i y0 = _mm_loadu_si128(reinterpret_cast<const __m128i*>(b + k));
    const __m128i y1 = _mm_loadu_si128(reinterpret_cast<const __m128i*>(b + k + 4));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(out + k), _mm_and_si128(x0, y0));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(out + k + 4), _mm_and_si128(x1, y1));
  }
  for (; k + 4 <= n; k += 4) {
    const __m128i x = _mm_loadu_si128(reinterpret_cast<const __m128i*>(a + k));
    const __m128i y = _mm_loadu_si128(reinterpret_cast<const __m128i*>(b + k));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(out + k), _mm_and_si128(x, y));
  }
#endif
  for (; k + 2 <= n; k += 2) {
    std::uint64_t x, y;
    std::memcpy(&x, a + k, 8);
    std::memcpy(&y, b + k, 8);
    x &= y;
    std::memcpy(out + k, &x, 8);
  }
  for (; k < n; ++k) out[k] = a[k] & b[k];
}

// out[k] = a[k] & b[k] & c[k]: three source rows in one pass, as a preview's shrink of text
// covers two or three rows per pixel and each pass over the row buffer costs as much as the AND.
void AndRows3(std::uint32_t* out, const std::uint32_t* a, const std::uint32_t* b, const std::uint32_t* c,
              std::size_t n) {
  std::size_t k = 0;
#if defined(__SSE2__)
  for (; k + 4 <= n; k += 4) {
    const __m128i x = _mm_loadu_si128(reinterpret_cast<const __m128i*>(a + k));
    const __m128i y = _mm_loadu_si128(reinterpret_cast<const __m128i*>(b + k));
    const __m128i z = _mm_loadu_si128(reinterpret_cast<const __m128i*>(c + k));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(out + k), _mm_and_si128(_mm_and_si128(x, y), z));
  }
#endif
  for (; k < n; ++k) out[k] = a[k] & b[k] & c[k];
}

#if defined(GRAVNEL_HAVE_AVX2_PATH)
// The same eight pixels per instruction, for processors that have AVX2 (asked at run time, as
// the saver's binary must run on any x86-64): the shrink reads every source pixel it covers, so
// its speed is this loop's.
__attribute__((target("avx2"))) void AndRowsAvx2(std::uint32_t* out, const std::uint32_t* a, const std::uint32_t* b,
                                                  std::size_t n) {
  std::size_t k = 0;
  for (; k + 16 <= n; k += 16) {
    const __m256i x0 = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(a + k));
    const __m256i x1 = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(a + k + 8));
    const __m256i y0 = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(b + k));
    const __m256i y1 = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(b + k + 8));
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(out + k), _mm256_and_si256(x0, y0));
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(out + k + 8), _mm256_and_si256(x1, y1));
  }
  AndRows(out + k, a + k, b + k, n - k);
}
#endif

#if defined(GRAVNEL_HAVE_AVX2_PATH)
// Source rows the one-pass shrink takes at once; a taller span goes the row-buffer way.
constexpr int kPackedRows = 8;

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

// Where the spans of a short-span shrink in source order begin, per chunk of eight source
// columns, for the one-pass shrink below.
struct PackedSpans {
  int shortest = 1;                    // 1 to 3: spans are this long or one longer
  std::vector<std::uint8_t> longer;    // per source column: 0xFF where the span beginning there is the longer
  std::vector<std::uint32_t> begins;   // per destination pixel, its span's first source column
  std::vector<std::uint32_t> at;       // per chunk (and one past the last): its first destination pixel
  std::vector<std::uint8_t> lanes;     // per chunk, eight lane indices: the columns where its spans begin
  std::size_t fullChunks = 0;          // leading chunks whose eight-lane store stays inside the row
};

// One destination row of a preview's shrink in one pass over its source rows: they are ANDed
// eight pixels at a time; shifting that vector against the next one in registers gives at each
// column the AND of the kShort or kShort + 1 pixels from there on; the lanes where a span begins
// are packed to the front and stored at the chunk's first destination pixel, the next chunk's
// store overwriting the lanes beyond. The source is read once and no row buffer is written or
// read back, which is where the row-buffer way spends its time (gathering the destination from
// a table takes as long as a nearest-pixel scale does in all).
// The spans beginning in the chunk at `x` (pixels `a`, the next chunk's `b`), packed to the front.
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

template <int kRows>
void ShrinkPackedFor(const std::uint32_t* const* rows, int count, std::uint32_t* out, const PackedSpans& p,
                     std::size_t n) {
  switch (p.shortest) {
    case 1: ShrinkPackedAvx2<kRows, 1>(rows, count, out, p, n); break;
    case 2: ShrinkPackedAvx2<kRows, 2>(rows, count, out, p, n); break;
    default: ShrinkPackedAvx2<kRows, 3>(rows, count, out, p, n); break;
  }
}

void ShrinkPacked(const std::uint32_t* const* rows, int count, std::uint32_t* out, const PackedSpans& p,
                  std::size_t n) {
  switch (count) {
    case 1: ShrinkPackedFor<1>(rows, count, out, p, n); break;
    case 2: ShrinkPackedFor<2>(rows, count, out, p, n); break;
    case 3: ShrinkPackedFor<3>(rows, count, out, p, n); break;
    default: ShrinkPackedFor<0>(rows, count, out, p, n); break;
  }
}

// The chunk tables for `spans` (source columns relative to the first), or false when the
// one-pass shrink does not apply: spans of mixed lengths beyond one apart, longer than 4, or not
// in source order (mirrored).
bool MakePackedSpans(const std::vector<Span>& spans, int first, std::size_t n, PackedSpans* p) {
  int shortest = spans.front().end - spans.front().begin, longest = shortest;
  for (std::size_t k = 0; k < spans.size(); ++k) {
    shortest = std::min(shortest, spans[k].end - spans[k].begin);
    longest = std::max(longest, spans[k].end - spans[k].begin);
    if (k > 0 && spans[k].begin <= spans[k - 1].begin) return false;
  }
  if (longest > 4 || longest - shortest > 1) return false;
  // Spans all of 4 are the longer spans of 3 and 4.
  p->shortest = std::min(shortest, 3);
  p->longer.assign(n + 8, 0);
  p->begins.resize(spans.size());
  for (std::size_t k = 0; k < spans.size(); ++k) {
    const std::size_t b = static_cast<std::size_t>(spans[k].begin - first);
    p->begins[k] = static_cast<std::uint32_t>(b);
    if (spans[k].end - spans[k].begin > p->shortest) p->longer[b] = 0xFF;
  }
  const std::size_t chunks = (n + 7) / 8;
  p->at.assign(chunks + 1, 0);
  p->lanes.assign(8 * chunks + 8, 0);
  std::size_t k = 0;
  for (std::size_t c = 0; c <= chunks; ++c) {
    while (k < p->begins.size() && p->begins[k] < 8 * c) ++k;
    p->at[c] = static_cast<std::uint32_t>(k);
    for (std::size_t j = 0; c < chunks && k + j < p->begins.size() && p->begins[k + j] < 8 * c + 8; ++j)
      p->lanes[8 * c + j] = static_cast<std::uint8_t>(p->begins[k + j] - 8 * c);
  }
  p->fullChunks = 0;
  while (p->fullChunks < chunks && p->at[p->fullChunks] + 8 <= p->begins.size()) ++p->fullChunks;
  return true;
}
#endif

using AndRowsFn = void (*)(std::uint32_t*, const std::uint32_t*, const std::uint32_t*, std::size_t);

AndRowsFn BestAndRows() {
#if defined(GRAVNEL_HAVE_AVX2_PATH)
  if (__builtin_cpu_supports("avx2")) return AndRowsAvx2;
#endif
  return AndRows;
}

// The horizontal AND of a shrink, made from rows of a table built per source row with vector
// passes, so that the per-pixel part is a lookup without branches whatever the mix of span
// lengths. Spans differ in length by at most one across an axis, so they are all short or all
// long:
// - up to kExact pixels (text shrunk into a preview covers 2 or 3): row L - 1 of the table holds
//   at x the AND of the L pixels from x on; one load per destination pixel.
// - up to 2^(kTopLevel + 1) - 1: row p holds the AND of 2^p pixels from x on. As AND may count a
//   pixel twice without changing the result, a span [b, e) with 2^p <= e - b < 2^(p+1) is the AND
//   of the entries at b and at e - 2^p: two loads.
// - longer: the top row's entries every 2^kTopLevel pixels, and the last one at e - 2^kTopLevel.
class RowShrinker {
public:
  static constexpr int kExact = 4;
  static constexpr int kTopLevel = 3;

  // `spans` in source coordinates, `first`..`end` the source columns they lie in.
  RowShrinker(const std::vector<Span>& spans, int first, int end, AndRowsFn andRows)
      : m_n(static_cast<std::size_t>(end - first)), m_andRows(andRows) {
#if defined(GRAVNEL_HAVE_AVX2_PATH)
    m_takesRows = andRows == AndRowsAvx2 && MakePackedSpans(spans, first, m_n, &m_packed);
    if (m_takesRows) return;
#endif
    int longest = 1;
    for (const Span& s : spans) longest = std::max(longest, s.end - s.begin);
    m_exact = longest <= kExact;
    if (m_exact) {
      m_rows = longest;
    } else {
      int levels = 0;
      while (levels < kTopLevel && (2 << levels) <= longest) ++levels;
      m_rows = levels + 1;
      m_long = longest >= (2 << kTopLevel);
    }
    m_table.resize(m_n * static_cast<std::size_t>(m_rows));
    m_from.resize(spans.size());
    m_to.resize(spans.size());
    for (std::size_t k = 0; k < spans.size(); ++k) {
      const int b = spans[k].begin - first, e = spans[k].end - first;
      if (m_exact) {
        m_from[k] = static_cast<std::size_t>(e - b - 1) * m_n + static_cast<std::size_t>(b);
        continue;
      }
      int p = 0;
      while (p + 1 < m_rows && (2 << p) <= e - b) ++p;
      m_from[k] = static_cast<std::size_t>(p) * m_n + static_cast<std::size_t>(b);
      m_to[k] = static_cast<std::size_t>(p) * m_n + static_cast<std::size_t>(e - (1 << p));
    }
  }

#if defined(GRAVNEL_HAVE_AVX2_PATH)
  // Whether ShrinkRows takes the source rows themselves (short spans in source order, AVX2).
  bool TakesRows() const { return m_takesRows; }

  // The destination row from the `count` (at most kPackedRows) source rows it covers, each from
  // the first source column.
  void ShrinkRows(const std::uint32_t* const* rows, int count, std::uint32_t* out) const {
    ShrinkPacked(rows, count, out, m_packed, m_n);
  }
#endif

  // Row 0 of the table, the source row to shrink, is written here by the caller.
  std::uint32_t* Row() { return m_table.data(); }

  void Shrink(std::uint32_t* out) {
    std::uint32_t* t = m_table.data();
    const std::size_t* from = m_from.data();
    const std::size_t n = m_from.size();
    if (m_exact) {
      // Row L - 1 from row L - 2 and the pixel L - 1 further on; valid for x <= m_n - L.
      for (int len = 2; len <= m_rows; ++len) {
        const std::size_t l = static_cast<std::size_t>(len);
        if (m_n >= l) m_andRows(t + (l - 1) * m_n, t + (l - 2) * m_n, t + (l - 1), m_n - l + 1);
      }
      for (std::size_t k = 0; k < n; ++k) out[k] = t[from[k]];
      return;
    }
    // Row p from row p - 1 at x and at x + 2^(p-1); valid for x <= m_n - 2^p.
    for (int p = 1; p < m_rows; ++p) {
      const std::size_t half = std::size_t{1} << (p - 1);
      if (m_n >= 2 * half) m_andRows(t + p * m_n, t + (p - 1) * m_n, t + (p - 1) * m_n + half, m_n - 2 * half + 1);
    }
    const std::size_t* to = m_to.data();
    if (!m_long) {
      for (std::size_t k = 0; k < n; ++k) out[k] = t[from[k]] & t[to[k]];
      return;
    }
    constexpr std::size_t kStep = std::size_t{1} << kTopLevel;
    for (std::size_t k = 0; k < n; ++k) {
      std::uint32_t v = t[to[k]];
      for (std::size_t x = from[k]; x < to[k]; x += kStep) v &= t[x];
      out[k] = v;
    }
  }

private:
  std::size_t m_n;
  AndRowsFn m_andRows;
  bool m_exact = false;
  bool m_long = false;
  int m_rows = 1;
  std::vector<std::uint32_t> m_table;
  std::vector<std::size_t> m_from, m_to;  // per destination column, into m_table
#if defined(GRAVNEL_HAVE_AVX2_PATH)
  bool m_takesRows = false;
  PackedSpans m_packed;
#endif
};

// Below this many destination pixels a stretch is over before helper threads would have woken.
constexpr std::int64_t kShareFrom = 1 << 18;

}  // namespace

bool StretchSurface(const Surface& dst, const RECT& clip, int xd, int yd, int wd, int hd,
                    const Surface& src, int xs, int ys, int ws, int hs, RECT* written, BandWorkers* workers) {
  *written = RECT{};
  const std::int64_t sx0 = ws < 0 ? std::int64_t{xs} + ws : xs;
  const std::int64_t sy0 = hs < 0 ? std::int64_t{ys} + hs : ys;
  const std::int64_t swAbs = ws < 0 ? -std::int64_t{ws} : ws;
  const std::int64_t shAbs = hs < 0 ? -std::int64_t{hs} : hs;
  if (sx0 < 0 || sy0 < 0 || sx0 + swAbs > src.width || sy0 + shAbs > src.height) return false;

  const std::int64_t clipLeft = std::max<std::int64_t>(clip.left, 0);
  const std::int64_t clipTop = std::max<std::int64_t>(clip.top, 0);
  const std::int64_t clipRight = std::min<std::int64_t>(clip.right, dst.width);
  const std::int64_t clipBottom = std::min<std::int64_t>(clip.bottom, dst.height);
  Axis cols, rows;
  if (!MakeAxis(xd, wd, xs, ws, clipLeft, clipRight, &cols)) return true;
  if (!MakeAxis(yd, hd, ys, hs, clipTop, clipBottom, &rows)) return true;

  // The source is read, so its store's held-back fill is written; in the destination every
  // pixel of the visible rectangle is written below, so a pending fill is needed only around it.
  WritePending(src, workers);
  WritePendingOutside(dst, RECT{static_cast<LONG>(cols.visibleFirst), static_cast<LONG>(rows.visibleFirst),
                                static_cast<LONG>(cols.visibleEnd), static_cast<LONG>(rows.visibleEnd)},
                      workers);

  const std::size_t visibleWidth = cols.spans.size();
  const int visibleHeight = static_cast<int>(rows.spans.size());
  const bool shrinkX = swAbs > (wd < 0 ? -std::int64_t{wd} : wd);
  // Source columns of the visible part: the AND of several rows is formed over these only.
  const int srcColFirst = std::min(cols.spans.front().begin, cols.spans.back().begin);
  const int srcColEnd = std::max(cols.spans.front().end, cols.spans.back().end);
  const std::size_t spanWidth = static_cast<std::size_t>(srcColEnd - srcColFirst);
  const AndRowsFn andRows = BestAndRows();
  // A large destination is made in bands of rows at once; each band has its own scratch rows,
  // made here, as nothing may throw on a helper thread.
  BandWorkers* const sharing =
      static_cast<std::int64_t>(visibleWidth) * visibleHeight >= kShareFrom ? workers : nullptr;
  const int bands = sharing != nullptr ? sharing->Bands(visibleHeight) : 1;
  // Shrinking: the per-column lookups are made once per call, not per row.
  std::vector<RowShrinker> shrinkers;
  // Enlarging: each destination column takes one source column.
  std::vector<int> columns;
  if (shrinkX) {
    shrinkers.assign(static_cast<std::size_t>(bands), RowShrinker(cols.spans, srcColFirst, srcColEnd, andRows));
  } else {
    columns.resize(visibleWidth);
    for (std::size_t k = 0; k < visibleWidth; ++k) columns[k] = cols.spans[k].begin - srcColFirst;
  }
  std::vector<std::vector<std::uint32_t>> accs;
  bool tallRows = false;
#if defined(GRAVNEL_HAVE_AVX2_PATH)
  if (shrinkX && shrinkers.front().TakesRows())
    for (const Span& r : rows.spans) tallRows = tallRows || r.end - r.begin > kPackedRows;
#endif
  if ((!shrinkX && shAbs > (hd < 0 ? -std::int64_t{hd} : hd)) || tallRows)
    accs.assign(static_cast<std::size_t>(bands), std::vector<std::uint32_t>(spanWidth));

  const auto band = [&](int index, int first, int end) {
    const std::uint32_t* previous = nullptr;
    Span previousSpan{-1, -1};
    for (int r = first; r < end; ++r) {
      const Span rs = rows.spans[static_cast<std::size_t>(r)];
      std::uint32_t* out = dst.Row(static_cast<int>(rows.visibleFirst + r)) + cols.visibleFirst;
      if (previous != nullptr && rs.begin == previousSpan.begin && rs.end == previousSpan.end) {
        // Enlarging vertically repeats whole rows: copy the row just made.
        std::memcpy(out, previous, visibleWidth * sizeof(std::uint32_t));
        continue;
      }
      // The covered source rows ANDed over the visible part's source columns, into `into`; or
      // the one source row itself when the rows are not shrunk.
      auto verticalAnd = [&](std::uint32_t* into) -> const std::uint32_t* {
        const std::uint32_t* top = src.Row(rs.begin) + srcColFirst;
        if (rs.end - rs.begin == 1) return top;
        int y = rs.begin + 1;
        if (rs.end - rs.begin == 3) {
          AndRows3(into, top, src.Row(y) + srcColFirst, src.Row(y + 1) + srcColFirst, spanWidth);
          return into;
        }
        andRows(into, top, src.Row(y++) + srcColFirst, spanWidth);
        for (; y < rs.end; ++y) andRows(into, into, src.Row(y) + srcColFirst, spanWidth);
        return into;
      };
      if (shrinkX) {
        RowShrinker& shrinker = shrinkers[static_cast<std::size_t>(index)];
#if defined(GRAVNEL_HAVE_AVX2_PATH)
        if (shrinker.TakesRows()) {
          const std::uint32_t* sourceRows[kPackedRows];
          int count = rs.end - rs.begin;
          if (count <= kPackedRows) {
            for (int y = rs.begin; y < rs.end; ++y) sourceRows[y - rs.begin] = src.Row(y) + srcColFirst;
          } else {
            // A tall span: its rows ANDed into the band's row first.
            sourceRows[0] = verticalAnd(accs[static_cast<std::size_t>(index)].data());
            count = 1;
          }
          shrinker.ShrinkRows(sourceRows, count, out);
          previous = out;
          previousSpan = rs;
          continue;
        }
#endif
        std::uint32_t* row = shrinker.Row();
        const std::uint32_t* line = verticalAnd(row);
        if (line != row) std::memcpy(row, line, spanWidth * sizeof(std::uint32_t));
        shrinker.Shrink(out);
      } else {
        const std::uint32_t* line = verticalAnd(accs.empty() ? nullptr : accs[static_cast<std::size_t>(index)].data());
        for (std::size_t k = 0; k < visibleWidth; ++k) out[k] = line[columns[k]];
      }
      previous = out;
      previousSpan = rs;
    }
  };
  if (sharing != nullptr)
    sharing->Run(visibleHeight, band);
  else
    band(0, 0, visibleHeight);
  written->left = static_cast<LONG>(cols.visibleFirst);
  written->right = static_cast<LONG>(cols.visibleEnd);
  written->top = static_cast<LONG>(rows.visibleFirst);
  written->bottom = static_cast<LONG>(rows.visibleEnd);
  return true;
}

}  // namespace fw
