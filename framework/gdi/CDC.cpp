// Device-context wrapper: what it does with its handle alone, the same on every platform.
#include "framework/gdi/CDC.h"

CDC::~CDC() {
  if (m_hDC != nullptr && fw::IsMemoryDC(m_hDC)) ::DeleteDC(Detach());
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

// Unlike the destructor, this deletes whatever context is held, memory or not.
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

void CDC::FillSolidRect(int x, int y, int cx, int cy, COLORREF color) {
  // Sizes become edges: x 10 with cx 5 gives right 15.
  const RECT r{x, y, x + cx, y + cy};
  FillSolidRect(&r, color);
}

BOOL CDC::StretchBlt(int x, int y, int width, int height, CDC* src, int xSrc, int ySrc, int widthSrc,
                     int heightSrc, DWORD rop) {
  if (src == nullptr) return FALSE;
  // In the context's own stretch mode: the platform's default is BLACKONWHITE.
  return ::StretchBlt(m_hDC, x, y, width, height, src->m_hDC, xSrc, ySrc, widthSrc, heightSrc, rop);
}
