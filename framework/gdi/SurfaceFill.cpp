// Solid fills with wide stores, and the rules that keep a held-back fill exact.
#include "framework/gdi/SurfaceFill.h"

#include <algorithm>
#include <cstddef>

#include "framework/drivers/PendingFill.h"
#include "framework/gdi/BandWorkers.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif
#if defined(__GNUC__) && defined(__x86_64__)
#include <immintrin.h>
#define GRAVNEL_HAVE_AVX2_FILL 1
#endif

namespace fw {
namespace {

bool IsEmpty(const RECT& r) { return r.right <= r.left || r.bottom <= r.top; }

bool Covers(const RECT& outer, const RECT& inner) {
  return outer.left <= inner.left && outer.top <= inner.top && outer.right >= inner.right &&
         outer.bottom >= inner.bottom;
}

// A full-screen fill is on every picture and runs at the memory's write speed only with wide
// stores: a row copied from a filled first row reads as much as it writes, and the compiler
// does not vectorise a plain loop at every optimisation level.
void FillRow(std::uint32_t* p, std::size_t n, std::uint32_t pixel) {
  std::size_t k = 0;
#if defined(__SSE2__)
  const __m128i v = _mm_set1_epi32(static_cast<int>(pixel));
  for (; k + 8 <= n; k += 8) {
    _mm_storeu_si128(reinterpret_cast<__m128i*>(p + k), v);
    _mm_storeu_si128(reinterpret_cast<__m128i*>(p + k + 4), v);
  }
#endif
  for (; k < n; ++k) p[k] = pixel;
}

#if defined(GRAVNEL_HAVE_AVX2_FILL)
// Eight pixels a store where the processor has AVX2 (asked at run time: the binary runs on any
// x86-64).
__attribute__((target("avx2"))) void FillRowAvx2(std::uint32_t* p, std::size_t n, std::uint32_t pixel) {
  const __m256i v = _mm256_set1_epi32(static_cast<int>(pixel));
  std::size_t k = 0;
  for (; k + 16 <= n; k += 16) {
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(p + k), v);
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(p + k + 8), v);
  }
  FillRow(p + k, n - k, pixel);
}
#endif

using FillRowFn = void (*)(std::uint32_t*, std::size_t, std::uint32_t);

FillRowFn BestFillRow() {
#if defined(GRAVNEL_HAVE_AVX2_FILL)
  if (__builtin_cpu_supports("avx2")) return FillRowAvx2;
#endif
  return FillRow;
}

// Below this many pixels a fill is over before helper threads would have woken up.
constexpr std::int64_t kShareFrom = 1 << 18;

// Fills the rows of `area` with `pixel`, leaving out the columns [skipLeft, skipRight) of the
// rows [skipTop, skipBottom) (an empty skip leaves out nothing).
void FillRows(const Surface& s, const RECT& area, const RECT& skip, std::uint32_t pixel, BandWorkers* workers) {
  const FillRowFn fill = BestFillRow();
  const RECT a = area;
  const auto rows = [&](int, int first, int end) {
    for (LONG y = a.top + first; y < a.top + end; ++y) {
      std::uint32_t* row = s.Row(y);
      if (y < skip.top || y >= skip.bottom) {
        fill(row + a.left, static_cast<std::size_t>(a.right - a.left), pixel);
        continue;
      }
      if (skip.left > a.left) fill(row + a.left, static_cast<std::size_t>(skip.left - a.left), pixel);
      if (a.right > skip.right) fill(row + skip.right, static_cast<std::size_t>(a.right - skip.right), pixel);
    }
  };
  const int height = static_cast<int>(a.bottom - a.top);
  if (workers != nullptr && std::int64_t{a.right - a.left} * height >= kShareFrom)
    workers->Run(height, rows);
  else
    rows(0, 0, height);
}

}  // namespace

void FillSurface(const Surface& s, const RECT& area, std::uint32_t pixel, BandWorkers* workers) {
  if (!IsEmpty(area)) FillRows(s, area, RECT{}, pixel, workers);
}

void DeferFill(const Surface& s, const RECT& area, std::uint32_t pixel, BandWorkers* workers) {
  if (IsEmpty(area)) return;
  if (s.pending == nullptr) {
    FillSurface(s, area, pixel, workers);
    return;
  }
  PendingFill& p = *s.pending;
  if (!p.Empty() && !Covers(area, p.area)) {
    if (p.pixel == pixel && Covers(p.area, area)) return;  // already pending, same colour
    FillSurface(s, p.area, p.pixel, workers);
  }
  p.area = area;
  p.pixel = pixel;
}

void WritePending(const Surface& s, BandWorkers* workers) {
  if (s.pending == nullptr || s.pending->Empty()) return;
  const PendingFill p = *s.pending;
  *s.pending = PendingFill{};
  FillSurface(s, p.area, p.pixel, workers);
}

void WritePendingOutside(const Surface& s, const RECT& covered, BandWorkers* workers) {
  if (s.pending == nullptr || s.pending->Empty()) return;
  const PendingFill p = *s.pending;
  *s.pending = PendingFill{};
  const RECT c{std::max(p.area.left, covered.left), std::max(p.area.top, covered.top),
               std::min(p.area.right, covered.right), std::min(p.area.bottom, covered.bottom)};
  FillRows(s, p.area, IsEmpty(c) ? RECT{} : c, p.pixel, workers);
}

}  // namespace fw
