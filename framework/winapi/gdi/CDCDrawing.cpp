// The device-context wrapper's fills and text over the framework's own drawing calls.
#include "framework/gdi/CDC.h"

void CDC::FillSolidRect(const RECT* rect, COLORREF color) {
  if (rect == nullptr || m_hDC == nullptr) return;
  ::SetBkColor(m_hDC, color);
  fw::FillRectWithColor(m_hDC, *rect, color);
}

int CDC::DrawText(LPCSTR text, int length, RECT* rect, UINT format) {
  return ::DrawTextA(m_hDC, text, length, rect, format);
}

SIZE CDC::GetTextExtent(LPCSTR text, int length) const {
  SIZE size{};
  ::GetTextExtentPoint32A(m_hDC, text, length, &size);
  return size;
}
