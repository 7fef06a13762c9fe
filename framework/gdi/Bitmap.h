// A device-dependent bitmap: the pixel store a memory device context draws into.
#pragma once

#include <cstdint>
#include <memory>

#include "framework/drivers/PendingFill.h"
#include "framework/drivers/Surface.h"
#include "framework/core/GdiObject.h"

namespace fw {

class Bitmap : public GdiObject {
public:
  // The largest bitmap the platform hands out: 64 Mi pixels (256 MiB). A picture file with
  // thousands of long lines must fail to get its bitmap, not exhaust the machine's memory.
  static constexpr std::int64_t kMaxPixels = std::int64_t{1} << 26;

  // Null when the size is negative or beyond the limit; 0 x 0 (or 0 in one dimension) is valid.
  static Bitmap* Create(int width, int height, bool stock = false);

  int Width() const { return m_width; }
  int Height() const { return m_height; }
  // The store with its pending fill: drawing calls write that fill when they need the pixels;
  // anything else that reads them calls WritePending (SurfaceFill.h) first.
  Surface AsSurface() { return Surface{m_pixels.get(), m_width, m_height, m_width, &m_pending}; }
  bool IsStock() const override { return m_stock; }

private:
  Bitmap(int width, int height, bool stock);
  int m_width;
  int m_height;
  bool m_stock;
  // A new bitmap is black, as the platform's are. The black is pending rather than written: the
  // picture's bitmap is filled with its background before anything else, which covers it.
  std::unique_ptr<std::uint32_t[]> m_pixels;
  PendingFill m_pending;
};

}  // namespace fw

using HBITMAP = fw::Bitmap*;
