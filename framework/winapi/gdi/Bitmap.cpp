// Bitmap storage with the platform's size limit.
#include "framework/gdi/Gdi.h"

#include <new>

namespace fw {

Bitmap::Bitmap(int width, int height, bool stock)
    : m_width(width), m_height(height), m_stock(stock),
      // An empty bitmap has no store at all, so drawing calls see there is nothing to draw from.
      m_pixels(width > 0 && height > 0
                   ? new std::uint32_t[static_cast<std::size_t>(width) * static_cast<std::size_t>(height)]
                   : nullptr),
      m_held{RECT{0, 0, width, height}, 0u} {}

Bitmap* Bitmap::Create(int width, int height, bool stock) {
  if (width < 0 || height < 0) return nullptr;
  if (std::int64_t{width} * height > kMaxBitmapPixels) return nullptr;
  return new (std::nothrow) Bitmap(width, height, stock);
}

}  // namespace fw
