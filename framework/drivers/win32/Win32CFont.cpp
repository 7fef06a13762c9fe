// Point fonts from the platform's logical fonts.
#include "framework/gdi/CFont.h"

#include <cstdlib>
#include <string_view>

#include "framework/drivers/win32/Win32GdiHandles.h"
#include "framework/gdi/CDC.h"

namespace {

constexpr UINT kShiftJis = 932;

// The face's name in UTF-16, cut to what the record holds. A name with bytes beyond ASCII is
// the system's Japanese face in code page 932, whatever the ANSI code page is.
void SetFaceName(LOGFONTW& logical, std::string_view face, bool japanese) {
  wchar_t wide[256];
  const int length = static_cast<int>(face.size() < 255 ? face.size() : 255);
  int n = length == 0 ? 0 : ::MultiByteToWideChar(japanese ? kShiftJis : CP_ACP, 0, face.data(), length, wide, 255);
  if (n == 0 && japanese && length > 0) n = ::MultiByteToWideChar(CP_ACP, 0, face.data(), length, wide, 255);
  if (n > LF_FACESIZE - 1) n = LF_FACESIZE - 1;
  for (int i = 0; i < n; ++i) logical.lfFaceName[i] = wide[i];
  logical.lfFaceName[n] = L'\0';
}

}  // namespace

BOOL CFont::CreatePointFont(int pointSizeTenths, LPCSTR faceName, CDC* pDC, BOOL utf8Text) {
  if (m_hObject != nullptr) return FALSE;
  // Without a device context the screen's resolution gives the size, in a preview too.
  const bool own = pDC == nullptr || pDC->m_hDC == nullptr;
  HDC hdc = own ? ::GetDC(nullptr) : pDC->m_hDC;
  if (hdc == nullptr) return FALSE;
  POINT height{0, ::MulDiv(::GetDeviceCaps(hdc, LOGPIXELSY), pointSizeTenths, 720)};
  POINT origin{0, 0};
  ::DPtoLP(hdc, &height, 1);
  ::DPtoLP(hdc, &origin, 1);
  if (own) ::ReleaseDC(nullptr, hdc);

  LOGFONTW logical{};
  // Negative: the character's height, not the cell's, as a size in points means.
  logical.lfHeight = -std::abs(height.y - origin.y);
  const std::string_view face = faceName != nullptr ? faceName : "";
  bool japanese = false;
  for (unsigned char c : face) japanese = japanese || c >= 0x80;
  // A Japanese face reads its text in code page 932 through the platform's A functions, and the
  // font mapper keeps to faces with Japanese glyphs when the face itself is missing.
  logical.lfCharSet = japanese ? SHIFTJIS_CHARSET : DEFAULT_CHARSET;
  SetFaceName(logical, face, japanese);
  HFONT font = ::CreateFontIndirectW(&logical);
  if (font == nullptr) return FALSE;
  fw::MarkUtf8Font(font, utf8Text != FALSE);
  return Attach(font);
}
