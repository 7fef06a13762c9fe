// The scale arithmetic of a picture's stretch.
#include "saver/MojieScale.h"

#include <cmath>
#include <cstdint>

namespace {

// Destination sizes are held to a billion pixels. Beyond that a source pixel already covers
// the whole screen a hundred thousand times over, so the picture looks the same, and sizes and
// positions still fit the platform's 32-bit coordinates with room for the centring sums.
constexpr double kMaxDestination = 1073741824.0;

int TruncatedSize(double size) {
  if (std::isnan(size)) return 0;
  if (size > kMaxDestination) return static_cast<int>(kMaxDestination);
  if (size < -kMaxDestination) return -static_cast<int>(kMaxDestination);
  return static_cast<int>(size);  // toward zero
}

int Centred(int offset, int area, int size) {
  const std::int64_t v = std::int64_t{offset} + (std::int64_t{area} - size) / 2;
  if (v > INT32_MAX) return INT32_MAX;
  if (v < INT32_MIN) return INT32_MIN;
  return static_cast<int>(v);
}

}  // namespace

MojiePlacement PlaceMojie(const MojieScaleRules& rules, float zoom, int width, int height, int left,
                          int top, int areaWidth, int areaHeight) {
  MojiePlacement out;
  // Nothing to stretch, or margins that leave no room: the cleared area is the whole picture.
  if (width <= 0 || height <= 0 || areaWidth <= 0 || areaHeight <= 0) return out;

  const float fWidth = static_cast<float>(width);
  const float fHeight = static_cast<float>(height);
  const double ratioW = static_cast<double>(areaWidth) / fWidth;
  const float ratioH = static_cast<float>(static_cast<double>(areaHeight) / fHeight);
  const float fit = ratioW < ratioH ? static_cast<float>(ratioW) : ratioH;

  double scale = rules.zoomEffect ? static_cast<double>(zoom) : 1.0;
  if (rules.zooming) {
    const float hundredth = 0.01f;  // bit pattern 0x3C23D70A, slightly below 1/100
    scale = (scale * rules.zoomLevel) * hundredth;
  }
  if (rules.shrink && fit < scale) scale = fit;
  if (rules.maximize) scale = fit;

  out.width = TruncatedSize(static_cast<double>(fWidth) * scale);
  out.height = TruncatedSize(static_cast<double>(fHeight) * scale);
  out.x = Centred(left, areaWidth, out.width);
  out.y = Centred(top, areaHeight, out.height);
  out.draw = TRUE;
  return out;
}
