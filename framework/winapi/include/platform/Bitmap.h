// A device-dependent bitmap where the platform has none: the pixel store a memory device
// context draws into.
#pragma once

#include <cstdint>
#include <memory>

#include "framework/core/GdiObject.h"
#include "framework/winapi/wnd/Surface.h"
#include "framework/winapi/gdi/SurfaceFill.h"

namespace fw {

class Bitmap : public GdiObject {
public:
  // Null when the size is negative or beyond kMaxBitmapPixels; 0 x 0 (or 0 in one dimension) is
  // valid.
  static Bitmap* Create(int width, int height, bool stock = false);

  int Width() const { return m_width; }
  int Height() const { return m_height; }
  // The pixels, every fill written, for code that reads them.
  Surface AsSurface() {
    WriteHeld(Store(), &m_held);
    return Store();
  }
  // For the drawing calls, which write what is held when they need it.
  Surface Store() const { return Surface{m_pixels.get(), m_width, m_height, m_width}; }
  HeldFill* Held() { return &m_held; }
  bool IsStock() const override { return m_stock; }

private:
  Bitmap(int width, int height, bool stock);
  int m_width;
  int m_height;
  bool m_stock;
  std::unique_ptr<std::uint32_t[]> m_pixels;
  // A new bitmap is black, as the platform's are; held back, as the picture's bitmap is filled
  // with its background before anything else.
  HeldFill m_held;
};

}  // namespace fw

using HBITMAP = fw::Bitmap*;
