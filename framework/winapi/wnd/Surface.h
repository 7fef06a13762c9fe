// A 32-bit pixel store that a device context draws into. Pixels are 0x00RRGGBB, the layout of the
// platform's device-independent bitmaps and of 24-bit TrueColor X visuals, so putting them is a copy.
#pragma once

#include <cstdint>

namespace fw {

struct Surface {
  std::uint32_t* pixels = nullptr;
  int width = 0;
  int height = 0;
  int stride = 0;  // in pixels, at least width

  std::uint32_t* Row(int y) const { return pixels + static_cast<std::ptrdiff_t>(y) * stride; }
};

}  // namespace fw
