// Stretched copy with BLACKONWHITE: nearest pixel when enlarging, AND of the covered pixels when
// shrinking; 64-bit index arithmetic so that zooms near the 32-bit limits neither overflow nor
// cost more than the visible destination.
#include "framework/gdi/StretchSurface.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <vector>

#if defined(__SSE2__)
#include <emmintrin.h>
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
  axis->spans.resize(static_cast<std::size_t>(axis->visibleEnd - axis->visibleFirst));
  for (std::int64_t v = axis->visibleFirst; v < axis->visibleEnd; ++v) {
    const std::int64_t i = v - dFirst;
    const std::int64_t j = mirror ? dAbs - 1 - i : i;
    // j < dAbs <= 2^32 and sAbs <= 2^32, so the products stay far below 2^63.
    const std::int64_t b = j * sAbs / dAbs;
    const std::int64_t e = std::max(b + 1, (j + 1) * sAbs / dAbs);
    axis->spans[static_cast<std::size_t>(v - axis->visibleFirst)] =
        Span{static_cast<int>(sFirst + b), static_cast<int>(sFirst + e)};
  }
  return true;
}

// a[k] &= b[k]: the AND of whole rows is most of a shrink's work, so it goes four pixels at a
// time where the processor has SSE2 (every x86-64 does), else two per 64-bit word.
void AndInto(std::uint32_t* __restrict a, const std::uint32_t* __restrict b, std::size_t n) {
  std::size_t k = 0;
#if defined(__SSE2__)
  for (; k + 4 <= n; k += 4) {
    const __m128i x = _mm_loadu_si128(reinterpret_cast<const __m128i*>(a + k));
    const __m128i y = _mm_loadu_si128(reinterpret_cast<const __m128i*>(b + k));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(a + k), _mm_and_si128(x, y));
  }
#endif
  for (; k + 2 <= n; k += 2) {
    std::uint64_t x, y;
    std::memcpy(&x, a + k, 8);
    std::memcpy(&y, b + k, 8);
    x &= y;
    std::memcpy(a + k, &x, 8);
  }
  for (; k < n; ++k) a[k] &= b[k];
}

}  // namespace

bool StretchSurface(const Surface& dst, const RECT& clip, int xd, int yd, int wd, int hd,
                    const Surface& src, int xs, int ys, int ws, int hs, RECT* written) {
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

  const std::size_t visibleWidth = cols.spans.size();
  const bool shrinkX = swAbs > (wd < 0 ? -std::int64_t{wd} : wd);
  // Source columns of the visible part: the AND of several rows is formed over these only.
  const int srcColFirst = std::min(cols.spans.front().begin, cols.spans.back().begin);
  const int srcColEnd = std::max(cols.spans.front().end, cols.spans.back().end);
  // Enlarging: each destination column takes one source column.
  std::vector<int> columns;
  if (!shrinkX) {
    columns.resize(visibleWidth);
    for (std::size_t k = 0; k < visibleWidth; ++k) columns[k] = cols.spans[k].begin;
  }
  std::vector<std::uint32_t> acc;
  if (shrinkX || shAbs > (hd < 0 ? -std::int64_t{hd} : hd)) acc.resize(static_cast<std::size_t>(srcColEnd - srcColFirst));

  const std::uint32_t* previous = nullptr;
  Span previousSpan{-1, -1};
  for (std::size_t r = 0; r < rows.spans.size(); ++r) {
    const Span rs = rows.spans[r];
    std::uint32_t* out = dst.Row(static_cast<int>(rows.visibleFirst + static_cast<std::int64_t>(r))) + cols.visibleFirst;
    if (previous != nullptr && rs.begin == previousSpan.begin && rs.end == previousSpan.end) {
      // Enlarging vertically repeats whole rows: copy the row just made.
      std::memcpy(out, previous, visibleWidth * sizeof(std::uint32_t));
      continue;
    }
    const std::uint32_t* line;
    if (rs.end - rs.begin == 1) {
      line = src.Row(rs.begin) + srcColFirst;
    } else {
      // AND the covered source rows first: contiguous, so the compiler vectorises it.
      std::uint32_t* __restrict a = acc.data();
      const std::size_t n = acc.size();
      std::memcpy(a, src.Row(rs.begin) + srcColFirst, n * sizeof(std::uint32_t));
      for (int y = rs.begin + 1; y < rs.end; ++y) AndInto(a, src.Row(y) + srcColFirst, n);
      line = a;
    }
    if (shrinkX) {
      const std::uint32_t* from = line - srcColFirst;
      for (std::size_t k = 0; k < visibleWidth; ++k) {
        const Span cs = cols.spans[k];
        std::uint32_t v = from[cs.begin];
        for (int x = cs.begin + 1; x < cs.end; ++x) v &= from[x];
        out[k] = v;
      }
    } else {
      const std::uint32_t* from = line - srcColFirst;
      for (std::size_t k = 0; k < visibleWidth; ++k) out[k] = from[columns[k]];
    }
    previous = out;
    previousSpan = rs;
  }
  written->left = static_cast<LONG>(cols.visibleFirst);
  written->right = static_cast<LONG>(cols.visibleEnd);
  written->top = static_cast<LONG>(rows.visibleFirst);
  written->bottom = static_cast<LONG>(rows.visibleEnd);
  return true;
}

}  // namespace fw
