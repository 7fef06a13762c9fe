// Solid fills with wide stores, and the rules that keep a held-back fill exact.
#include "framework/gdi/SurfaceFill.h"

#include <algorithm>
#include <cstddef>

#include "framework/drivers/PendingFill.h"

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

void FillIfAny(const Surface& s, const RECT& r, std::uint32_t pixel) {
  if (!IsEmpty(r)) FillSurface(s, r, pixel);
}

}  // namespace

void FillSurface(const Surface& s, const RECT& area, std::uint32_t pixel) {
  if (IsEmpty(area)) return;
  const FillRowFn fill = BestFillRow();
  const std::size_t width = static_cast<std::size_t>(area.right - area.left);
  for (LONG y = area.top; y < area.bottom; ++y) fill(s.Row(y) + area.left, width, pixel);
}

void DeferFill(const Surface& s, const RECT& area, std::uint32_t pixel) {
  if (IsEmpty(area)) return;
  if (s.pending == nullptr) {
    FillSurface(s, area, pixel);
    return;
  }
  PendingFill& p = *s.pending;
  if (!p.Empty() && !Covers(area, p.area)) {
    if (p.pixel == pixel && Covers(p.area, area)) return;  // already pending, same colour
    FillSurface(s, p.area, p.pixel);
  }
  p.area = area;
  p.pixel = pixel;
}

void WritePending(const Surface& s) {
  if (s.pending == nullptr || s.pending->Empty()) return;
  FillSurface(s, s.pending->area, s.pending->pixel);
  *s.pending = PendingFill{};
}

void WritePendingOutside(const Surface& s, const RECT& covered) {
  if (s.pending == nullptr || s.pending->Empty()) return;
  const RECT a = s.pending->area;
  const std::uint32_t pixel = s.pending->pixel;
  *s.pending = PendingFill{};
  const RECT c{std::max(a.left, covered.left), std::max(a.top, covered.top), std::min(a.right, covered.right),
               std::min(a.bottom, covered.bottom)};
  if (IsEmpty(c)) {
    FillSurface(s, a, pixel);
    return;
  }
  // The bands above and below the covered part, then left and right of it.
  FillIfAny(s, RECT{a.left, a.top, a.right, c.top}, pixel);
  FillIfAny(s, RECT{a.left, c.bottom, a.right, a.bottom}, pixel);
  FillIfAny(s, RECT{a.left, c.top, c.left, c.bottom}, pixel);
  FillIfAny(s, RECT{c.right, c.top, a.right, c.bottom}, pixel);
}

}  // namespace fw
