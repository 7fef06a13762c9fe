// The graphics device interface where the platform has none: its objects (brushes, bitmaps, the
// fonts the text engine realises, the stock objects), the device context where drawing goes (a
// window's, a foreign host window's or the whole screen's client area, drawn by its window
// driver; or a memory bitmap), and the platform's drawing calls on it.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>

#include "framework/core/Types.h"
#include "framework/wnd/Platform.h"
#include "framework/winapi/wnd/Surface.h"
#include "framework/winapi/gdi/SurfaceFill.h"
#include "framework/winapi/gdi/TextDriver.h"

class CGdiObject;

namespace fw {

// The base of every graphics object (Types.h names their handles).
class GdiObject {
public:
  virtual ~GdiObject() = default;
  // Stock objects belong to the platform: deleting one does nothing.
  virtual bool IsStock() const { return false; }
  // How many device contexts have this object selected; the platform refuses to delete an
  // object while it is selected, so a device context never draws with a freed one.
  int selectCount = 0;
  // The class-library object that owns this handle, if any, so that selecting another object
  // can hand back the previous one as the object the caller created.
  CGdiObject* wrapper = nullptr;
};

class Brush : public GdiObject {
public:
  explicit Brush(COLORREF color, bool stock = false) : m_color(color), m_stock(stock) {}
  COLORREF Color() const { return m_color; }
  bool IsStock() const override { return m_stock; }

private:
  COLORREF m_color;
  bool m_stock;
};

// A device-dependent bitmap: the pixel store a memory device context draws into.
class Bitmap : public GdiObject {
public:
  // Null when the size is negative or beyond kMaxBitmapPixels; 0 x 0 (or 0 in one dimension) is
  // valid.
  static Bitmap* Create(int width, int height, bool stock = false);

  int Width() const { return m_width; }
  int Height() const { return m_height; }
  // The pixels, every fill written, for code that reads them.
  Surface AsSurface() {
    WriteHeld(Store(), &m_held);
    return Store();
  }
  // For the drawing calls, which write what is held when they need it.
  Surface Store() const { return Surface{m_pixels.get(), m_width, m_height, m_width}; }
  HeldFill* Held() { return &m_held; }
  bool IsStock() const override { return m_stock; }

private:
  Bitmap(int width, int height, bool stock);
  int m_width;
  int m_height;
  bool m_stock;
  std::unique_ptr<std::uint32_t[]> m_pixels;
  // A new bitmap is black, as the platform's are; held back, as the picture's bitmap is filled
  // with its background before anything else.
  HeldFill m_held;
};

// A logical font: its record, realised by the text engine when text is measured or drawn.
class Font : public GdiObject {
public:
  explicit Font(const LogicalFont& logical, bool stock = false) : m_logical(logical), m_stock(stock) {}
  const LogicalFont& Logical() const { return m_logical; }
  bool IsStock() const override { return m_stock; }

private:
  LogicalFont m_logical;
  bool m_stock;
};

class DeviceContext {
public:
  // A device context that draws into `target`'s client area (0: the whole screen). Null when the
  // window is gone or the platform has no window system.
  static DeviceContext* ForWindow(const Platform& platform, HWND target);
  // A memory device context with the default one-pixel bitmap selected.
  static DeviceContext* ForMemory(const Platform& platform);
  ~DeviceContext();

  const Platform& GetPlatform() const { return *m_platform; }
  bool IsMemory() const { return m_memory; }
  HWND Target() const { return m_target; }
  // A memory context's pixels, the selected bitmap's, and the fill held back for them
  // (SurfaceFill.h); a window's context has none: it draws through its driver.
  Surface Pixels() const;
  HeldFill* Held() const;
  RECT Bounds() const;
  // For a window's context: fills `r` (clipped to what can show) through the driver.
  void FillWindow(const RECT& r, COLORREF color);
  // For a window's context: `write` gives every pixel of `area` (clipped to what can show), handed a store
  // for a part of it whose pixel (0, 0) is at `origin`; the parts go to the driver in bands.
  using PartWriter = std::function<void(const Surface& part, POINT origin)>;
  void PutWindow(const RECT& area, const PartWriter& write);

  Font* SelectedFont() const { return m_font; }
  Bitmap* SelectedBitmap() const { return m_bitmap; }
  // Returns the previous object, or null when `object` cannot be selected here.
  GdiObject* Select(GdiObject* object);

  COLORREF textColor = RGB(0, 0, 0);
  COLORREF bkColor = RGB(255, 255, 255);

private:
  DeviceContext(const Platform& platform, bool memory, HWND target, SIZE client, RECT shown);
  const Platform* m_platform;
  bool m_memory;
  HWND m_target;
  SIZE m_client;  // a window context's client size, as it was when the context was made
  RECT m_shown;   // the part of it that can show; nothing is drawn outside
  Font* m_font = nullptr;
  Bitmap* m_bitmap = nullptr;
};

}  // namespace fw

// The stock objects: this framework's, never deleted.
inline constexpr int WHITE_BRUSH = 0;
inline constexpr int LTGRAY_BRUSH = 1;
inline constexpr int GRAY_BRUSH = 2;
inline constexpr int DKGRAY_BRUSH = 3;
inline constexpr int BLACK_BRUSH = 4;

inline constexpr int SYSTEM_FONT = 13;
inline constexpr int DEFAULT_BITMAP = 100;  // a memory device context's bitmap before any is selected

// A stock object of the platform, or NULL for an index that names none.
HGDIOBJ GetStockObject(int index);

inline constexpr DWORD SRCCOPY = 0x00CC0020;
inline constexpr UINT DT_TOP = 0x0000;
inline constexpr UINT DT_LEFT = 0x0000;

// The device context of a window's client area, or of the whole screen with hwnd 0; NULL once
// the window is gone.
HDC GetDC(HWND hwnd);
// Ends the context's drawing (what was drawn is on its way to the screen) and frees it; 1 on
// success, 0 when hdc was not obtained for hwnd.
int ReleaseDC(HWND hwnd, HDC hdc);
HDC CreateCompatibleDC(HDC hdc);
BOOL DeleteDC(HDC hdc);
HGDIOBJ SelectObject(HDC hdc, HGDIOBJ object);
// Stock objects are kept; an object still selected into a device context is not deleted (FALSE).
BOOL DeleteObject(HGDIOBJ object);
COLORREF SetTextColor(HDC hdc, COLORREF color);
COLORREF SetBkColor(HDC hdc, COLORREF color);
HBITMAP CreateCompatibleBitmap(HDC hdc, int width, int height);
BOOL GetTextExtentPoint32A(HDC hdc, LPCSTR text, int length, SIZE* size);
// Format 0 only: top-left, lines broken at line feeds, no tab expansion, "&" as mnemonic prefix,
// clipped to the rectangle, each line's cell filled with the background colour. Returns the
// height of the text drawn. length -1: up to the first NUL.
int DrawTextA(HDC hdc, LPCSTR text, int length, RECT* rect, UINT format);
// SRCCOPY only, in the default stretch mode (BLACKONWHITE). The source is a memory context:
// nothing reads back from a window.
BOOL StretchBlt(HDC dest, int x, int y, int width, int height, HDC src, int xSrc, int ySrc,
                int widthSrc, int heightSrc, DWORD rop);

namespace fw {
// Fills a rectangle (clipped to the context) with one colour.
void FillRectWithColor(HDC hdc, const RECT& rect, COLORREF color);
// The platform the application object carries; every handle-creating call without a device
// context to copy it from starts here.
const Platform& CurrentPlatform();
}  // namespace fw
