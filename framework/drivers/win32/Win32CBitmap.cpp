// Compatible bitmaps from the platform, within the framework's size bound.
#include "framework/gdi/CBitmap.h"

#include <cstdint>

#include "framework/gdi/CDC.h"

BOOL CBitmap::CreateCompatibleBitmap(CDC* pDC, int width, int height) {
  if (m_hObject != nullptr || pDC == nullptr) return FALSE;
  // As on the other platforms: a picture of thousands of long lines gets no bitmap instead of
  // taking the machine's memory.
  if (width < 0 || height < 0 || std::int64_t{width} * height > fw::kMaxBitmapPixels) return FALSE;
  HBITMAP bitmap = ::CreateCompatibleBitmap(pDC->m_hDC, width, height);
  return bitmap != nullptr && Attach(bitmap);
}
