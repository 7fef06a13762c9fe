// The class library's bitmap.
#pragma once

#include "framework/gdi/CGdiObject.h"
#include "framework/gdi/Gdi.h"

class CDC;

class CBitmap : public CGdiObject {
public:
  // Fails (FALSE) for negative sizes and sizes beyond the platform's limit; 0 is a valid size.
  BOOL CreateCompatibleBitmap(CDC* pDC, int width, int height);
  operator HBITMAP() const { return static_cast<HBITMAP>(m_hObject); }
};
