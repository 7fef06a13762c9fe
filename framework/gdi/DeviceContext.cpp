// Device contexts and the platform's calls that create, select into, fill, stretch and release them.
#include "framework/gdi/DeviceContext.h"

#include <map>
#include <new>

#include "framework/core/RectOps.h"
#include "framework/wnd/WindowDriver.h"
#include "framework/gdi/StretchSurface.h"
#include "framework/gdi/SurfaceFill.h"

namespace fw {
namespace {

// Every device context of a window draws into the one store its driver keeps, so a fill that one
// of them holds back is kept here, per store, while any context of that store lives.
struct WindowStore {
  HeldFill held;
  int contexts = 0;
};

std::map<const std::uint32_t*, WindowStore>& WindowStores() {
  static std::map<const std::uint32_t*, WindowStore> stores;
  return stores;
}

}  // namespace

DeviceContext::DeviceContext(const Platform& platform, bool memory, HWND target, const Surface& surface)
    : m_platform(&platform), m_memory(memory), m_target(target), m_surface(surface) {
  Select(GetStockObject(SYSTEM_FONT));
  if (memory) Select(GetStockObject(DEFAULT_BITMAP));
  if (!memory && surface.pixels != nullptr) {
    WindowStore& store = WindowStores()[surface.pixels];
    ++store.contexts;
    m_windowHeld = &store.held;
  }
}

DeviceContext::~DeviceContext() {
  if (m_font != nullptr) --m_font->selectCount;
  if (m_bitmap != nullptr) --m_bitmap->selectCount;
  if (m_windowHeld != nullptr) {
    auto it = WindowStores().find(m_surface.pixels);
    if (--it->second.contexts == 0) WindowStores().erase(it);
  }
}

DeviceContext* DeviceContext::ForWindow(const Platform& platform, HWND target) {
  if (platform.windows == nullptr) return nullptr;
  Surface surface;
  if (!platform.windows->BeginDraw(target, &surface)) return nullptr;
  return new (std::nothrow) DeviceContext(platform, false, target, surface);
}

DeviceContext* DeviceContext::ForMemory(const Platform& platform) {
  return new (std::nothrow) DeviceContext(platform, true, 0, Surface{});
}

Surface DeviceContext::Pixels() const {
  if (!m_memory) return m_surface;
  return m_bitmap != nullptr ? m_bitmap->Store() : Surface{};
}

HeldFill* DeviceContext::Held() const {
  if (!m_memory) return m_windowHeld;
  return m_bitmap != nullptr ? m_bitmap->Held() : nullptr;
}

RECT DeviceContext::Bounds() const {
  const Surface s = Pixels();
  return RECT{0, 0, s.width, s.height};
}

void DeviceContext::AddDirty(const RECT& r) { m_dirty = Union(m_dirty, r); }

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
  const RECT r = Intersect(rect, hdc->Bounds());
  if (IsEmpty(r)) return;
  // Held back for whatever comes next: the show's clear is mostly overwritten by the picture.
  HoldFill(hdc->Pixels(), hdc->Held(), r, PixelFromColor(color));
  hdc->AddDirty(r);
}

bool IsMemoryDC(HDC hdc) { return hdc != nullptr && hdc->IsMemory(); }

}  // namespace fw

HDC GetDC(HWND hwnd) { return fw::DeviceContext::ForWindow(fw::CurrentPlatform(), hwnd); }

int ReleaseDC(HWND hwnd, HDC hdc) {
  if (hdc == nullptr || hdc->IsMemory() || hdc->Target() != hwnd) return 0;
  fw::WriteHeld(hdc->Pixels(), hdc->Held());  // the window is shown nothing held back
  const RECT dirty = hdc->Dirty();
  if (!fw::IsEmpty(dirty)) hdc->GetPlatform().windows->EndDraw(hwnd, dirty);
  delete hdc;
  return 1;
}

HDC CreateCompatibleDC(HDC hdc) {
  return fw::DeviceContext::ForMemory(hdc != nullptr ? hdc->GetPlatform() : fw::CurrentPlatform());
}

BOOL DeleteDC(HDC hdc) {
  // A context from GetDC is given back with ReleaseDC, which also presents it.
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
  if (dest == nullptr || src == nullptr || rop != SRCCOPY) return FALSE;
  const fw::Surface to = dest->Pixels();
  const fw::Surface from = src->Pixels();
  if (to.pixels == nullptr || from.pixels == nullptr) return FALSE;
  fw::WriteHeld(from, src->Held());  // the source is read
  RECT written;
  if (!fw::StretchSurface(to, dest->Bounds(), x, y, width, height, from, xSrc, ySrc, widthSrc, heightSrc, &written))
    return FALSE;
  // Every pixel of `written` was written without being read: a fill held back for the
  // destination, older than the stretch, is needed only around it.
  if (!fw::IsEmpty(written)) fw::WriteHeldOutside(to, dest->Held(), written);
  dest->AddDirty(written);
  return TRUE;
}
