// The class library's device context over the platform's.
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

CDC::~CDC() {
  if (m_hDC != nullptr && ::GetObjectType(m_hDC) == OBJ_MEMDC) ::DeleteDC(Detach());
  // The temporaries only name handles that belong to the platform or to other owners.
  for (auto& t : m_temporaries) t->Detach();
}

BOOL CDC::Attach(HDC hdc) {
  if (hdc == nullptr || m_hDC != nullptr) return FALSE;
  m_hDC = hdc;
  return TRUE;
}

HDC CDC::Detach() {
  HDC hdc = m_hDC;
  m_hDC = nullptr;
  return hdc;
}

BOOL CDC::CreateCompatibleDC(CDC* pDC) {
  if (m_hDC != nullptr) return FALSE;
  return Attach(::CreateCompatibleDC(pDC != nullptr ? pDC->m_hDC : nullptr));
}

BOOL CDC::DeleteDC() {
  if (m_hDC == nullptr) return FALSE;
  return ::DeleteDC(Detach());
}

template <typename T>
T* CDC::Previous(HGDIOBJ previous) {
  if (previous == nullptr) return nullptr;
  if (auto* own = dynamic_cast<T*>(fw::GdiOwnerOf(previous))) return own;
  auto temporary = std::make_unique<T>();
  temporary->m_hObject = previous;  // named, not owned: never registered as the handle's owner
  T* named = temporary.get();
  m_temporaries.push_back(std::move(temporary));
  return named;
}

CFont* CDC::SelectObject(CFont* font) {
  if (font == nullptr || m_hDC == nullptr) return nullptr;
  return Previous<CFont>(::SelectObject(m_hDC, font->m_hObject));
}

CBitmap* CDC::SelectObject(CBitmap* bitmap) {
  if (bitmap == nullptr || m_hDC == nullptr) return nullptr;
  return Previous<CBitmap>(::SelectObject(m_hDC, bitmap->m_hObject));
}

void CDC::FillSolidRect(const RECT* rect, COLORREF color) {
  if (rect == nullptr || m_hDC == nullptr) return;
  ::SetBkColor(m_hDC, color);
  ::ExtTextOutA(m_hDC, 0, 0, ETO_OPAQUE, rect, nullptr, 0, nullptr);
}

void CDC::FillSolidRect(int x, int y, int cx, int cy, COLORREF color) {
  const RECT r{x, y, x + cx, y + cy};
  FillSolidRect(&r, color);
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

BOOL CDC::StretchBlt(int x, int y, int width, int height, CDC* src, int xSrc, int ySrc, int widthSrc,
                     int heightSrc, DWORD rop) {
  if (src == nullptr) return FALSE;
  // In the context's own stretch mode: the platform's default is BLACKONWHITE.
  return ::StretchBlt(m_hDC, x, y, width, height, src->m_hDC, xSrc, ySrc, widthSrc, heightSrc, rop);
}
