// Solid fills with wide stores.
#include "framework/gdi/SurfaceFill.h"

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

// The show clears the whole screen for every picture; that runs at the memory's write speed only
// with wide stores, and the compiler does not vectorise a plain loop at every optimisation level.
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

}  // namespace

void FillSurface(const Surface& s, const RECT& area, std::uint32_t pixel) {
  if (IsEmpty(area)) return;
  auto fill = FillRow;
#if defined(GRAVNEL_HAVE_AVX2_FILL)
  if (VectorLevelInUse() == VectorLevel::Avx2) fill = FillRowAvx2;
#endif
  const std::size_t width = static_cast<std::size_t>(area.right - area.left);
  for (LONG y = area.top; y < area.bottom; ++y) fill(s.Row(y) + area.left, width, pixel);
}

}  // namespace fw
