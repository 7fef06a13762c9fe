// The drawing arithmetic with any settings, zooms and sizes a hand-edited file can hold: the
// placement stays within 32 bits and centred, and the stretch writes only inside its clip and
// the reported area, never outside the source or the destination.
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "framework/core/RectOps.h"
#include "framework/winapi/gdi/StretchSurface.h"
#include "saver/MojieScale.h"

namespace {

struct Reader {
  const std::uint8_t* data;
  std::size_t size;
  template <typename T>
  T Take() {
    T v{};
    const std::size_t n = size < sizeof(T) ? size : sizeof(T);
    std::memcpy(&v, data, n);
    data += n;
    size -= n;
    return v;
  }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  Reader in{data, size};
  MojieScaleRules rules;
  const std::uint8_t flags = in.Take<std::uint8_t>();
  rules.zoomEffect = flags & 1;
  rules.zooming = (flags >> 1) & 1;
  rules.shrink = (flags >> 2) & 1;
  rules.maximize = (flags >> 3) & 1;
  rules.zoomLevel = in.Take<std::int32_t>();
  const float zoom = in.Take<float>();
  const int width = in.Take<std::uint8_t>() % 48;
  const int height = in.Take<std::uint8_t>() % 48;
  const int left = in.Take<std::int32_t>();
  const int top = in.Take<std::int32_t>();
  const int areaW = in.Take<std::int32_t>();
  const int areaH = in.Take<std::int32_t>();

  const MojiePlacement p = PlaceMojie(rules, zoom, width, height, left, top, areaW, areaH);
  if (p.draw) {
    if (width <= 0 || height <= 0 || areaW <= 0 || areaH <= 0) std::abort();
    const std::int64_t limit = std::int64_t{1} << 30;
    if (std::llabs(p.width) > limit || std::llabs(p.height) > limit) std::abort();
    // Centred to within a pixel, unless the position had to be held at the 32-bit limits.
    const std::int64_t dx = 2 * (std::int64_t{p.x} - left) + p.width - areaW;
    const std::int64_t dy = 2 * (std::int64_t{p.y} - top) + p.height - areaH;
    if (p.x != INT32_MIN && p.x != INT32_MAX && std::llabs(dx) > 1) std::abort();
    if (p.y != INT32_MIN && p.y != INT32_MAX && std::llabs(dy) > 1) std::abort();
  }

  // The stretch of a small bitmap to that placement, shifted onto a small screen.
  const int sw = width, sh = height;
  std::vector<std::uint32_t> src(static_cast<std::size_t>(sw) * sh + 1);
  for (std::size_t i = 0; i < src.size(); ++i) src[i] = static_cast<std::uint32_t>(i * 2654435761u);
  constexpr int kW = 40, kH = 30;
  constexpr std::uint32_t kMark = 0xDEADBEEF;
  std::vector<std::uint32_t> dst(kW * kH, kMark);
  const int clipL = in.Take<std::uint8_t>() % kW, clipT = in.Take<std::uint8_t>() % kH;
  const RECT clip{clipL, clipT, clipL + in.Take<std::uint8_t>() % kW, clipT + in.Take<std::uint8_t>() % kH};
  const int shift = in.Take<std::int16_t>();
  fw::Surface to{dst.data(), kW, kH, kW};
  fw::Surface from{src.data(), sw, sh, sw};
  RECT written;
  const int xs = in.Take<std::int8_t>() % 4, ys = in.Take<std::int8_t>() % 4;
  const int ws = in.Take<std::int8_t>() % 50, hs = in.Take<std::int8_t>() % 50;
  const bool ok = fw::StretchSurface(to, clip, p.x / 1024 + shift, p.y / 1024 + shift, p.width, p.height, from, xs, ys,
                                     ws, hs, &written);
  const bool empty = fw::IsEmpty(written);
  if (!ok && !empty) std::abort();
  for (int y = 0; y < kH; ++y)
    for (int x = 0; x < kW; ++x) {
      const bool inWritten = !empty && x >= written.left && x < written.right && y >= written.top && y < written.bottom;
      const bool inClip = x >= clip.left && x < clip.right && y >= clip.top && y < clip.bottom;
      if (inWritten && !inClip) std::abort();
      if (!inWritten && dst[static_cast<std::size_t>(y) * kW + x] != kMark) std::abort();
    }
  return 0;
}
