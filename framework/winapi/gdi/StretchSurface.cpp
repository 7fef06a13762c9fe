// Stretched copy with BLACKONWHITE: nearest pixel when enlarging, AND of the covered pixels when
// shrinking; 64-bit index arithmetic so that zooms near the 32-bit limits neither overflow nor
// cost more than the visible destination.
#include "framework/winapi/gdi/StretchSurface.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <optional>
#include <vector>

#include "framework/core/VectorLevel.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif
#if defined(__GNUC__) && defined(__x86_64__)
#include <immintrin.h>
#define GRAVNEL_HAVE_AVX2_PATH 1
#endif

namespace fw {
namespace {

// The source span [begin, end) that one destination pixel of an axis covers. Never empty: when
// enlarging it is the one pixel repeated.
struct Span {
  int begin;
  int end;
};

struct Axis {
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

// out[k] = a[k] & b[k], most of a shrink's work. `out` may be `a` but never overlaps `b` otherwise.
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
#endif
  for (; k < n; ++k) out[k] = a[k] & b[k];
}

#if defined(GRAVNEL_HAVE_AVX2_PATH)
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

using AndRowsFn = void (*)(std::uint32_t*, const std::uint32_t*, const std::uint32_t*, std::size_t);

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
};

bool SourceInside(const Surface& src, int xs, int ys, int ws, int hs) {
  const std::int64_t sx0 = ws < 0 ? std::int64_t{xs} + ws : xs;
  const std::int64_t sy0 = hs < 0 ? std::int64_t{ys} + hs : ys;
  const std::int64_t swAbs = ws < 0 ? -std::int64_t{ws} : ws;
  const std::int64_t shAbs = hs < 0 ? -std::int64_t{hs} : hs;
  return sx0 >= 0 && sy0 >= 0 && sx0 + swAbs <= src.width && sy0 + shAbs <= src.height;
}

}  // namespace

bool StretchedArea(const RECT& clip, int xd, int yd, int wd, int hd, const Surface& src, int xs, int ys, int ws,
                   int hs, RECT* area) {
  *area = RECT{};
  if (!SourceInside(src, xs, ys, ws, hs)) return false;
  if (wd == 0 || hd == 0 || ws == 0 || hs == 0) return true;
  const std::int64_t x0 = wd < 0 ? std::int64_t{xd} + wd : xd, x1 = x0 + (wd < 0 ? -std::int64_t{wd} : wd);
  const std::int64_t y0 = hd < 0 ? std::int64_t{yd} + hd : yd, y1 = y0 + (hd < 0 ? -std::int64_t{hd} : hd);
  const RECT r{static_cast<LONG>(std::max<std::int64_t>(x0, clip.left)),
               static_cast<LONG>(std::max<std::int64_t>(y0, clip.top)),
               static_cast<LONG>(std::min<std::int64_t>(x1, clip.right)),
               static_cast<LONG>(std::min<std::int64_t>(y1, clip.bottom))};
  if (r.left < r.right && r.top < r.bottom) *area = r;
  return true;
}

bool StretchSurface(const Surface& dst, const RECT& clip, int xd, int yd, int wd, int hd,
                    const Surface& src, int xs, int ys, int ws, int hs, RECT* written, POINT origin) {
  *written = RECT{};
  if (!SourceInside(src, xs, ys, ws, hs)) return false;
  const std::int64_t swAbs = ws < 0 ? -std::int64_t{ws} : ws;
  const std::int64_t shAbs = hs < 0 ? -std::int64_t{hs} : hs;

  Axis cols, rows;
  if (!MakeAxis(xd, wd, xs, ws, std::max<std::int64_t>(clip.left, origin.x),
                std::min<std::int64_t>(clip.right, std::int64_t{origin.x} + dst.width), &cols) ||
      !MakeAxis(yd, hd, ys, hs, std::max<std::int64_t>(clip.top, origin.y),
                std::min<std::int64_t>(clip.bottom, std::int64_t{origin.y} + dst.height), &rows))
    return true;

  AndRowsFn andRows = AndRows;
#if defined(GRAVNEL_HAVE_AVX2_PATH)
  if (VectorLevelInUse() == VectorLevel::Avx2) andRows = AndRowsAvx2;
#endif
  const std::size_t visibleWidth = cols.spans.size();
  const bool shrinkX = swAbs > (wd < 0 ? -std::int64_t{wd} : wd);
  // Source columns of the visible part: the AND of several rows is formed over these only.
  const int srcColFirst = std::min(cols.spans.front().begin, cols.spans.back().begin);
  const int srcColEnd = std::max(cols.spans.front().end, cols.spans.back().end);
  const std::size_t spanWidth = static_cast<std::size_t>(srcColEnd - srcColFirst);
  std::optional<RowShrinker> shrinker;  // shrinking: the per-column lookups, made once per call
  std::vector<int> columns;           // enlarging: the source column of each destination column
  std::vector<std::uint32_t> acc;     // the AND of several source rows, when not shrinking columns
  if (shrinkX) {
    shrinker.emplace(cols.spans, srcColFirst, srcColEnd, andRows);
  } else {
    columns.resize(visibleWidth);
    for (std::size_t k = 0; k < visibleWidth; ++k) columns[k] = cols.spans[k].begin - srcColFirst;
    if (shAbs > (hd < 0 ? -std::int64_t{hd} : hd)) acc.resize(spanWidth);
  }

  const std::uint32_t* previous = nullptr;
  Span previousSpan{-1, -1};
  for (std::size_t r = 0; r < rows.spans.size(); ++r) {
    const Span rs = rows.spans[r];
    std::uint32_t* out = dst.Row(static_cast<int>(rows.visibleFirst - origin.y + static_cast<std::int64_t>(r))) +
                         (cols.visibleFirst - origin.x);
    if (previous != nullptr && rs.begin == previousSpan.begin && rs.end == previousSpan.end) {
      // Enlarging vertically repeats whole rows: copy the row just made.
      std::memcpy(out, previous, visibleWidth * sizeof(std::uint32_t));
      continue;
    }
    // The covered source rows ANDed over the visible part's source columns into `into`, or the
    // one source row itself.
    const std::uint32_t* top = src.Row(rs.begin) + srcColFirst;
    std::uint32_t* into = shrinkX ? shrinker->Row() : acc.data();
    const std::uint32_t* line = top;
    if (rs.end - rs.begin > 1) {
      andRows(into, top, src.Row(rs.begin + 1) + srcColFirst, spanWidth);
      for (int y = rs.begin + 2; y < rs.end; ++y) andRows(into, into, src.Row(y) + srcColFirst, spanWidth);
      line = into;
    }
    if (shrinkX) {
      if (line != into) std::memcpy(into, line, spanWidth * sizeof(std::uint32_t));
      shrinker->Shrink(out);
    } else {
      for (std::size_t k = 0; k < visibleWidth; ++k) out[k] = line[columns[k]];
    }
    previous = out;
    previousSpan = rs;
  }
  *written = RECT{static_cast<LONG>(cols.visibleFirst), static_cast<LONG>(rows.visibleFirst),
                  static_cast<LONG>(cols.visibleEnd), static_cast<LONG>(rows.visibleEnd)};
  return true;
}

}  // namespace fw
