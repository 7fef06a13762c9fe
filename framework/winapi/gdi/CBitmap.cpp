// Compatible bitmaps.
#include "framework/gdi/CBitmap.h"

#include "framework/gdi/CDC.h"

// Makes a bitmap for a wrapper that holds nothing yet; a null context or failed creation gives
// FALSE.
BOOL CBitmap::CreateCompatibleBitmap(CDC* pDC, int width, int height) {
  if (m_hObject != nullptr || pDC == nullptr) return FALSE;
  HBITMAP bitmap = ::CreateCompatibleBitmap(pDC->m_hDC, width, height);
  return bitmap != nullptr && Attach(bitmap);
}
