// The class library's device context.
#pragma once

#include <memory>
#include <vector>

#include "framework/core/CString.h"
#include "framework/gdi/CBitmap.h"
#include "framework/gdi/CFont.h"
#include "framework/gdi/Gdi.h"

class CDC {
public:
  CDC() = default;
  CDC(const CDC&) = delete;
  CDC& operator=(const CDC&) = delete;
  // A memory context it made is deleted with it; a context from GetDC must be detached and given
  // back with ReleaseDC by whoever got it.
  virtual ~CDC();

  BOOL Attach(HDC hdc);
  HDC Detach();
  HDC GetSafeHdc() const { return m_hDC; }

  BOOL CreateCompatibleDC(CDC* pDC);
  BOOL DeleteDC();

  // Each returns the object selected before, as the caller's own object when it has one, else as
  // an object this CDC keeps for the purpose (it owns nothing: the handle is the platform's).
  CFont* SelectObject(CFont* font);
  CBitmap* SelectObject(CBitmap* bitmap);

  COLORREF SetTextColor(COLORREF color) { return ::SetTextColor(m_hDC, color); }
  COLORREF SetBkColor(COLORREF color) { return ::SetBkColor(m_hDC, color); }
  // Sets the background colour to `color`, as the class library's fill does.
  void FillSolidRect(const RECT* rect, COLORREF color);
  void FillSolidRect(int x, int y, int cx, int cy, COLORREF color);

  // Text is read as the selected font says: code page 932, or UTF-8 for a font made with
  // CreatePointFont's utf8Text.
  SIZE GetTextExtent(LPCSTR text, int length) const;
  SIZE GetTextExtent(const CString& text) const { return GetTextExtent(text, text.GetLength()); }
  int DrawText(LPCSTR text, int length, RECT* rect, UINT format);
  int DrawText(const CString& text, RECT* rect, UINT format) { return DrawText(text, text.GetLength(), rect, format); }
  BOOL StretchBlt(int x, int y, int width, int height, CDC* src, int xSrc, int ySrc, int widthSrc,
                  int heightSrc, DWORD rop);

  HDC m_hDC = nullptr;

private:
  template <typename T>
  T* Previous(HGDIOBJ previous);
  std::vector<std::unique_ptr<CGdiObject>> m_temporaries;
};
