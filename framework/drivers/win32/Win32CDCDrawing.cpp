// The device-context wrapper's fills and text over the platform's, with UTF-8 fonts drawn through
// its UTF-16 calls.
#include "framework/gdi/CDC.h"

#include <cstring>
#include <string>

#include "framework/drivers/win32/Win32GdiHandles.h"

namespace {

// A font made for UTF-8 text is measured and drawn through the platform's UTF-16 calls; the A
// calls would read its bytes in the font's code page.
bool Utf8Selected(HDC hdc) { return hdc != nullptr && fw::IsUtf8Font(::GetCurrentObject(hdc, OBJ_FONT)); }

// Invalid sequences become U+FFFD, as the platform's conversion does.
std::wstring WideFromUtf8(const char* text, int length) {
  std::wstring wide;
  if (text == nullptr || length <= 0) return wide;
  const int n = ::MultiByteToWideChar(CP_UTF8, 0, text, length, nullptr, 0);
  if (n <= 0) return wide;
  wide.resize(static_cast<std::size_t>(n));
  ::MultiByteToWideChar(CP_UTF8, 0, text, length, wide.data(), n);
  return wide;
}

}  // namespace

void CDC::FillSolidRect(const RECT* rect, COLORREF color) {
  if (rect == nullptr || m_hDC == nullptr) return;
  ::SetBkColor(m_hDC, color);
  ::ExtTextOutA(m_hDC, 0, 0, ETO_OPAQUE, rect, nullptr, 0, nullptr);
}

SIZE CDC::GetTextExtent(LPCSTR text, int length) const {
  SIZE size{};
  if (Utf8Selected(m_hDC)) {
    if (length < 0) return size;  // as the platform's call refuses it
    const std::wstring wide = WideFromUtf8(text, length);
    ::GetTextExtentPoint32W(m_hDC, wide.c_str(), static_cast<int>(wide.size()), &size);
  } else {
    ::GetTextExtentPoint32A(m_hDC, text, length, &size);
  }
  return size;
}

int CDC::DrawText(LPCSTR text, int length, RECT* rect, UINT format) {
  if (!Utf8Selected(m_hDC)) return ::DrawTextA(m_hDC, text, length, rect, format);
  if (text != nullptr && length < 0) length = static_cast<int>(std::strlen(text));
  const std::wstring wide = WideFromUtf8(text, length);
  return ::DrawTextW(m_hDC, wide.c_str(), static_cast<int>(wide.size()), rect, format);
}
