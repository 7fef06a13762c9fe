// Solid fills with wide stores, and the rules that keep a held-back fill exact.
#include "framework/winapi/gdi/SurfaceFill.h"

#include <cstddef>

#include "framework/core/RectOps.h"
#include "framework/core/VectorLevel.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif
#if defined(__GNUC__) && defined(__x86_64__)
#include <immintrin.h>
#define GRAVNEL_HAVE_AVX2_FILL 1
#endif

namespace fw {
namespace {

// A picture's bitmap is filled before its text is drawn; that runs at the memory's write speed
// only with wide stores, and the compiler does not vectorise a plain loop at every optimisation
// level.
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

// Fills `area` but the columns [skip.left, skip.right) of the rows [skip.top, skip.bottom).
void FillAround(const Surface& s, const RECT& area, const RECT& skip, std::uint32_t pixel) {
  auto fill = FillRow;
#if defined(GRAVNEL_HAVE_AVX2_FILL)
  if (VectorLevelInUse() == VectorLevel::Avx2) fill = FillRowAvx2;
#endif
  for (LONG y = area.top; y < area.bottom; ++y) {
    std::uint32_t* row = s.Row(y);
    if (y < skip.top || y >= skip.bottom) {
      fill(row + area.left, static_cast<std::size_t>(area.right - area.left), pixel);
      continue;
    }
    if (skip.left > area.left) fill(row + area.left, static_cast<std::size_t>(skip.left - area.left), pixel);
    if (area.right > skip.right) fill(row + skip.right, static_cast<std::size_t>(area.right - skip.right), pixel);
  }
}

}  // namespace

void FillSurface(const Surface& s, const RECT& area, std::uint32_t pixel) {
  if (!IsEmpty(area)) FillAround(s, area, RECT{}, pixel);
}

void HoldFill(const Surface& s, HeldFill* held, const RECT& area, std::uint32_t pixel) {
  if (IsEmpty(area)) return;
  if (held == nullptr) {
    WriteHeld(s, held);
    FillSurface(s, area, pixel);
    return;
  }
  if (!IsEmpty(held->area) && !Covers(area, held->area)) {
    if (held->pixel == pixel && Covers(held->area, area)) return;  // already held, same colour
    FillSurface(s, held->area, held->pixel);
  }
  *held = HeldFill{area, pixel};
}

void WriteHeld(const Surface& s, HeldFill* held) {
  if (held == nullptr || IsEmpty(held->area)) return;
  const HeldFill h = *held;
  *held = HeldFill{};
  FillSurface(s, h.area, h.pixel);
}

void WriteHeldOutside(const Surface& s, HeldFill* held, const RECT& covered) {
  if (held == nullptr || IsEmpty(held->area)) return;
  const HeldFill h = *held;
  *held = HeldFill{};
  const RECT c = Intersect(h.area, covered);
  FillAround(s, h.area, IsEmpty(c) ? RECT{} : c, h.pixel);
}

}  // namespace fw
