// Device contexts and the platform's calls that create, select into, fill, stretch, draw text on
// and release them.
#include "framework/gdi/Gdi.h"

#include <algorithm>
#include <climits>
#include <cstdint>
#include <cstring>
#include <new>
#include <string_view>

#include "framework/core/RectOps.h"
#include "framework/winapi/gdi/MnemonicLine.h"
#include "framework/winapi/gdi/StretchSurface.h"
#include "framework/winapi/gdi/SurfaceFill.h"
#include "framework/winapi/gdi/TextDriver.h"
#include "framework/winapi/wnd/WindowDriver.h"
#include "framework/wnd/WinApp.h"

namespace fw {

DeviceContext::DeviceContext(const Platform& platform, bool memory, HWND target, SIZE client, RECT shown)
    : m_platform(&platform), m_memory(memory), m_target(target), m_client(client), m_shown(shown) {
  Select(GetStockObject(SYSTEM_FONT));
  if (memory) Select(GetStockObject(DEFAULT_BITMAP));
}

DeviceContext::~DeviceContext() {
  if (m_font != nullptr) --m_font->selectCount;
  if (m_bitmap != nullptr) --m_bitmap->selectCount;
}

DeviceContext* DeviceContext::ForWindow(const Platform& platform, HWND target) {
  if (platform.windows == nullptr) return nullptr;
  SIZE client{};
  RECT shown{};
  if (!platform.windows->BeginDraw(target, &client, &shown)) return nullptr;
  auto* dc = new (std::nothrow)
      DeviceContext(platform, false, target, client, Intersect(shown, RECT{0, 0, client.cx, client.cy}));
  if (dc == nullptr) platform.windows->EndDraw(target);
  return dc;
}

DeviceContext* DeviceContext::ForMemory(const Platform& platform) {
  return new (std::nothrow) DeviceContext(platform, true, 0, SIZE{}, RECT{});
}

Surface DeviceContext::Pixels() const {
  if (!m_memory) return Surface{};
  return m_bitmap != nullptr ? m_bitmap->Store() : Surface{};
}

HeldFill* DeviceContext::Held() const {
  if (!m_memory) return nullptr;
  return m_bitmap != nullptr ? m_bitmap->Held() : nullptr;
}

RECT DeviceContext::Bounds() const {
  if (!m_memory) return RECT{0, 0, m_client.cx, m_client.cy};
  const Surface s = Pixels();
  return RECT{0, 0, s.width, s.height};
}

void DeviceContext::FillWindow(const RECT& rect, COLORREF color) {
  const RECT r = Intersect(rect, m_shown);
  if (!m_memory && !IsEmpty(r)) m_platform->windows->FillRect(m_target, r, color);
}

void DeviceContext::PutWindow(const RECT& rect, const PartWriter& write) {
  const RECT area = Intersect(rect, m_shown);
  if (m_memory || IsEmpty(area)) return;
  // Bands of whole rows, as many as the driver takes at once: what is kept for them stays
  // small however large the window.
  const LONG width = std::min<LONG>(area.right - area.left, kMaxPutPixels);
  const LONG rows = std::max<LONG>(1, kMaxPutPixels / width);
  WindowDriver& driver = *m_platform->windows;
  for (LONG top = area.top; top < area.bottom; top += rows)
    for (LONG left = area.left; left < area.right; left += width) {
      const RECT band{left, top, std::min(area.right, left + width), std::min(area.bottom, top + rows)};
      Surface part;
      if (!driver.PixelsFor(m_target, band, &part)) return;
      write(part, POINT{band.left, band.top});
      driver.PutPixels(m_target, band);
    }
}

GdiObject* DeviceContext::Select(GdiObject* object) {
  GdiObject* previous = nullptr;
  if (auto* font = dynamic_cast<Font*>(object)) {
    previous = m_font;
    m_font = font;
  } else if (auto* bitmap = dynamic_cast<Bitmap*>(object)) {
    // A bitmap lives in one memory context at a time, as on the platform: two contexts writing
    // one store would each believe it owns the pixels.
    if (!m_memory || (bitmap != m_bitmap && bitmap->selectCount > 0 && !bitmap->IsStock())) return nullptr;
    previous = m_bitmap;
    m_bitmap = bitmap;
  } else {
    return nullptr;
  }
  ++object->selectCount;
  if (previous != nullptr) --previous->selectCount;
  return previous;
}

void FillRectWithColor(HDC hdc, const RECT& rect, COLORREF color) {
  if (hdc == nullptr) return;
  if (!hdc->IsMemory()) {
    hdc->FillWindow(rect, color);
    return;
  }
  const RECT r = Intersect(rect, hdc->Bounds());
  if (IsEmpty(r)) return;
  // Held back for whatever comes next: the picture's bitmap is filled before its text is drawn.
  HoldFill(hdc->Pixels(), hdc->Held(), r, PixelFromColor(color));
}

bool IsMemoryDC(HDC hdc) { return hdc != nullptr && hdc->IsMemory(); }

const Platform& CurrentPlatform() {
  // Before the application exists there is no window system to draw on: GetDC then gives NULL,
  // as for a window that is gone.
  static const Platform none;
  CWinApp* app = AfxGetApp();
  return app != nullptr ? app->GetPlatform() : none;
}

}  // namespace fw

HDC GetDC(HWND hwnd) { return fw::DeviceContext::ForWindow(fw::CurrentPlatform(), hwnd); }

int ReleaseDC(HWND hwnd, HDC hdc) {
  if (hdc == nullptr || hdc->IsMemory() || hdc->Target() != hwnd) return 0;
  hdc->GetPlatform().windows->EndDraw(hwnd);
  delete hdc;
  return 1;
}

HDC CreateCompatibleDC(HDC hdc) {
  return fw::DeviceContext::ForMemory(hdc != nullptr ? hdc->GetPlatform() : fw::CurrentPlatform());
}

BOOL DeleteDC(HDC hdc) {
  // A context from GetDC is given back with ReleaseDC, which also ends its drawing.
  if (hdc == nullptr || !hdc->IsMemory()) return FALSE;
  delete hdc;
  return TRUE;
}

HGDIOBJ SelectObject(HDC hdc, HGDIOBJ object) {
  if (hdc == nullptr || object == nullptr) return nullptr;
  return hdc->Select(object);
}

BOOL DeleteObject(HGDIOBJ object) {
  if (object == nullptr || object->selectCount > 0) return FALSE;
  if (!object->IsStock()) delete object;
  return TRUE;
}

COLORREF SetTextColor(HDC hdc, COLORREF color) {
  if (hdc == nullptr) return 0xFFFFFFFFu;  // CLR_INVALID
  const COLORREF previous = hdc->textColor;
  hdc->textColor = color;
  return previous;
}

COLORREF SetBkColor(HDC hdc, COLORREF color) {
  if (hdc == nullptr) return 0xFFFFFFFFu;
  const COLORREF previous = hdc->bkColor;
  hdc->bkColor = color;
  return previous;
}

HBITMAP CreateCompatibleBitmap(HDC hdc, int width, int height) {
  if (hdc == nullptr) return nullptr;
  return fw::Bitmap::Create(width, height);
}

BOOL StretchBlt(HDC dest, int x, int y, int width, int height, HDC src, int xSrc, int ySrc,
                int widthSrc, int heightSrc, DWORD rop) {
  if (dest == nullptr || src == nullptr || rop != SRCCOPY || !src->IsMemory()) return FALSE;
  const fw::Surface from = src->Pixels();
  if (from.pixels == nullptr) return FALSE;
  fw::WriteHeld(from, src->Held());  // the source is read
  if (!dest->IsMemory()) {
    RECT area;
    if (!fw::StretchedArea(dest->Bounds(), x, y, width, height, from, xSrc, ySrc, widthSrc, heightSrc, &area))
      return FALSE;
    dest->PutWindow(area, [&](const fw::Surface& part, POINT origin) {
      RECT written;
      fw::StretchSurface(part, area, x, y, width, height, from, xSrc, ySrc, widthSrc, heightSrc, &written, origin);
    });
    return TRUE;
  }
  const fw::Surface to = dest->Pixels();
  if (to.pixels == nullptr) return FALSE;
  RECT written;
  if (!fw::StretchSurface(to, dest->Bounds(), x, y, width, height, from, xSrc, ySrc, widthSrc, heightSrc, &written))
    return FALSE;
  // Every pixel of `written` was written without being read: a fill held back for the
  // destination, older than the stretch, is needed only around it.
  if (!fw::IsEmpty(written)) fw::WriteHeldOutside(to, dest->Held(), written);
  return TRUE;
}

// Text goes through the platform's text engine.
BOOL GetTextExtentPoint32A(HDC hdc, LPCSTR text, int length, SIZE* size) {
  if (hdc == nullptr || size == nullptr || length < 0 || (text == nullptr && length > 0)) return FALSE;
  fw::TextDriver* engine = hdc->GetPlatform().text;
  if (engine == nullptr) return FALSE;
  *size = engine->MeasureText(hdc->SelectedFont()->Logical(),
                              std::string_view(text != nullptr ? text : "", static_cast<std::size_t>(length)));
  return TRUE;
}

int DrawTextA(HDC hdc, LPCSTR text, int length, RECT* rect, UINT /*format: only 0 is used*/) {
  if (hdc == nullptr || rect == nullptr || text == nullptr) return 0;
  fw::TextDriver* engine = hdc->GetPlatform().text;
  if (engine == nullptr) return 0;
  const std::string_view all(text, length < 0 ? std::strlen(text) : static_cast<std::size_t>(length));
  const fw::LogicalFont& font = hdc->SelectedFont()->Logical();
  const int lineHeight = engine->MeasureText(font, {}).cy;

  const RECT clip = fw::Intersect(*rect, hdc->Bounds());
  const bool window = !hdc->IsMemory();
  fw::Surface surface = hdc->Pixels();
  const bool canDraw = (window || surface.pixels != nullptr) && !fw::IsEmpty(clip);
  // Text drawn onto a held fill of its own background colour (the picture's bitmap, filled just
  // before) finds its cells holding that colour once the fill is written, so they are not
  // filled a second time: the same pixels, one pass fewer over the whole picture.
  fw::HeldFill* held = hdc->Held();
  const bool cellsFilled = canDraw && held != nullptr && !fw::IsEmpty(held->area) &&
                           held->pixel == fw::PixelFromColor(hdc->bkColor) && fw::Covers(held->area, clip);
  // Glyphs are drawn pixel by pixel over what the store holds, so a held fill goes first.
  if (canDraw && !window) fw::WriteHeld(surface, held);

  int y = rect->top;
  int lines = 0;
  std::size_t start = 0;
  while (start <= all.size()) {
    std::size_t end = all.find('\n', start);
    const bool last = end == std::string_view::npos;
    if (last) end = all.size();
    // A text that ends with a line feed has no further line: nothing follows it.
    if (last && start == end && lines > 0) break;
    const fw::MnemonicLine line = fw::ApplyMnemonicPrefix(all.substr(start, end - start));
    if (canDraw && y < clip.bottom && y + lineHeight > clip.top) {
      if (window) {
        // A window's pixels are not read back: each line's cells go to it whole, their
        // background first, then the glyphs.
        const int width = engine->MeasureText(font, line.bytes).cx;
        const RECT cells = fw::Intersect(RECT{rect->left, y, rect->left + width, y + lineHeight}, clip);
        hdc->PutWindow(cells, [&](const fw::Surface& part, POINT origin) {
          fw::Surface cellsStore = part;
          fw::FillSurface(cellsStore, RECT{0, 0, part.width, part.height}, fw::PixelFromColor(hdc->bkColor));
          const std::int64_t x = std::int64_t{rect->left} - origin.x, top = std::int64_t{y} - origin.y;
          if (x < INT_MIN || top < INT_MIN) return;
          engine->DrawLine(cellsStore, RECT{0, 0, part.width, part.height}, static_cast<int>(x),
                           static_cast<int>(top), font, line.bytes, hdc->textColor, hdc->bkColor, false,
                           line.underlineAt);
        });
      } else {
        engine->DrawLine(surface, clip, rect->left, y, font, line.bytes, hdc->textColor, hdc->bkColor, !cellsFilled,
                         line.underlineAt);
      }
    }
    ++lines;
    y += lineHeight;
    if (last) break;
    start = end + 1;
  }
  return lines * lineHeight;
}
