// Rectangle and colour helpers shared by the drawing code and the back ends that present it.
#pragma once

#include <algorithm>
#include <cstdint>

#include "framework/core/Types.h"

namespace fw {

constexpr bool IsEmpty(const RECT& r) { return r.right <= r.left || r.bottom <= r.top; }

constexpr RECT Intersect(const RECT& a, const RECT& b) {
  return RECT{std::max(a.left, b.left), std::max(a.top, b.top), std::min(a.right, b.right),
              std::min(a.bottom, b.bottom)};
}

constexpr bool Covers(const RECT& outer, const RECT& inner) {
  return outer.left <= inner.left && outer.top <= inner.top && outer.right >= inner.right &&
         outer.bottom >= inner.bottom;
}

// The smallest rectangle holding both; an empty one adds nothing.
constexpr RECT Union(const RECT& a, const RECT& b) {
  if (IsEmpty(a)) return b;
  if (IsEmpty(b)) return a;
  return RECT{std::min(a.left, b.left), std::min(a.top, b.top), std::max(a.right, b.right),
              std::max(a.bottom, b.bottom)};
}

// COLORREF (0x00BBGGRR) to the pixel stores' 0x00RRGGBB.
constexpr std::uint32_t PixelFromColor(COLORREF c) {
  return ((c & 0xFFu) << 16) | (c & 0xFF00u) | ((c >> 16) & 0xFFu);
}

}  // namespace fw
