// Point fonts.
#include "framework/gdi/CFont.h"

#include <cmath>
#include <new>

#include "framework/winapi/wnd/WindowDriver.h"
#include "framework/gdi/CDC.h"

// Turns a size in tenths of a point into a pixel height and attaches a new font of that height,
// refusing if an object is already held.
BOOL CFont::CreatePointFont(int pointSizeTenths, LPCSTR faceName, CDC* pDC, BOOL utf8Text) {
  if (m_hObject != nullptr) return FALSE;
  const fw::Platform& platform = pDC != nullptr && pDC->m_hDC != nullptr ? pDC->m_hDC->GetPlatform() : fw::CurrentPlatform();
  // Without a window driver, 96 pixels per inch is assumed.
  const int dpi = platform.windows != nullptr ? platform.windows->LogicalDpiY() : 96;
  // Tenths of a point at `dpi` pixels per inch, rounded as the platform's MulDiv rounds.
  const long long scaled = static_cast<long long>(pointSizeTenths) * dpi;
  // 720 is 72 points per inch times ten, and half of it rounds to nearest: 120 tenths at 96 give
  // 11880 / 720 = 16.
  const long long px = (scaled >= 0 ? scaled + 360 : scaled - 360) / 720;
  fw::LogicalFont logical;
  logical.faceName = faceName != nullptr ? faceName : "";
  logical.pixelHeight = static_cast<int>(std::llabs(px));
  logical.utf8 = utf8Text != FALSE;
  fw::Font* font = new (std::nothrow) fw::Font(logical);
  return font != nullptr && Attach(font);
}
