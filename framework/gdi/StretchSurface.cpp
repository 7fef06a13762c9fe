// Stretched copy with BLACKONWHITE: nearest pixel when enlarging, AND of the covered pixels when
// shrinking; 64-bit index arithmetic so that zooms near the 32-bit limits neither overflow nor
// cost more than the visible destination.
#include "framework/gdi/StretchSurface.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <vector>

#include "framework/gdi/BandWorkers.h"
#include "framework/gdi/PackedShrink.h"
#include "framework/gdi/StretchVectors.h"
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

// The source span [begin, end) that destination pixel i of an axis covers. Never empty: when
// enlarging it is the one pixel repeated.
using Span = SourceSpan;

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

using AndRowsFn = void (*)(std::uint32_t*, const std::uint32_t*, const std::uint32_t*, std::size_t);

AndRowsFn BestAndRows() {
#if defined(GRAVNEL_HAVE_AVX2_PATH)
  if (StretchVectorsInUse() >= StretchVectors::Avx2) return AndRowsAvx2;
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
    m_takesRows = MakePackedSpans(spans, first, m_n, StretchVectorsInUse(), &m_packed);
    if (m_takesRows) return;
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

  // Whether ShrinkRows takes the source rows themselves (short spans in source order).
  bool TakesRows() const { return m_takesRows; }

  // The destination row from the `count` (at most PackedSpans::kMaxRows) source rows it covers,
  // each from the first source column.
  void ShrinkRows(const std::uint32_t* const* rows, int count, std::uint32_t* out) const {
    ShrinkPackedRow(m_packed, rows, count, m_n, out);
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
  bool m_takesRows = false;
  PackedSpans m_packed;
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
    // One shrinker per band for the table rows it writes; the one-pass shrink writes none, so
    // the bands share it.
    shrinkers.emplace_back(cols.spans, srcColFirst, srcColEnd, andRows);
    if (!shrinkers.front().TakesRows()) shrinkers.resize(static_cast<std::size_t>(bands), shrinkers.front());
  } else {
    columns.resize(visibleWidth);
    for (std::size_t k = 0; k < visibleWidth; ++k) columns[k] = cols.spans[k].begin - srcColFirst;
  }
  std::vector<std::vector<std::uint32_t>> accs;
  bool tallRows = false;
  if (shrinkX && shrinkers.front().TakesRows())
    for (const Span& r : rows.spans) tallRows = tallRows || r.end - r.begin > PackedSpans::kMaxRows;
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
        RowShrinker& shrinker = shrinkers[shrinkers.size() == 1 ? 0 : static_cast<std::size_t>(index)];
        if (shrinker.TakesRows()) {
          const std::uint32_t* sourceRows[PackedSpans::kMaxRows];
          int count = rs.end - rs.begin;
          if (count <= PackedSpans::kMaxRows) {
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
