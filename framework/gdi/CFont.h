// The class library's font.
#pragma once

#include "framework/gdi/CGdiObject.h"
#include "framework/gdi/Gdi.h"

class CDC;

class CFont : public CGdiObject {
public:
  // A font of `pointSizeTenths` tenths of a point. Without a device context the size follows the
  // screen's vertical resolution (12 pt is 16 px at 96 dpi), also for a preview: the text of a
  // picture has one pixel size everywhere.
  // With `utf8Text` the text measured and drawn with it is read as UTF-8 instead of code page 932
  // (the face name is read as before). On Windows only CDC's members know this: the platform's
  // own A calls on the handle read the text in code page 932.
  BOOL CreatePointFont(int pointSizeTenths, LPCSTR faceName, CDC* pDC = nullptr, BOOL utf8Text = FALSE);
  operator HFONT() const { return static_cast<HFONT>(m_hObject); }
};
