// The X11 window driver's drawing: fills and puts carried out on the server, and what it knows of
// each window it drew on, so that a fill with the colour a window shows already costs nothing.
#include "framework/drivers/x11/X11WindowDriver.h"

#include "framework/core/RectOps.h"

namespace fw {

Window X11WindowDriver::DrawWindow(HWND target) {
  if (target) return target;
  // The whole screen is this process's visible full-screen window.
  for (auto& [w, own] : m_own)
    if (own.visible) return w;
  return 0;
}

X11WindowDriver::Drawn* X11WindowDriver::DrawnOf(HWND target, Window* window) {
  *window = DrawWindow(target);
  auto it = m_drawn.find(*window);
  return it == m_drawn.end() ? nullptr : &it->second;
}

void X11WindowDriver::ForgetDrawn(Window window) {
  m_converted.erase(window);
  auto it = m_drawn.find(window);
  if (it == m_drawn.end()) return;
  if (it->second.gc && !m_lost) XFreeGC(m_display, it->second.gc);
  m_drawn.erase(it);
}

void X11WindowDriver::Exposed(Window window, const RECT& r, unsigned long serial) {
  auto it = m_drawn.find(window);
  if (it == m_drawn.end() || !it->second.known || serial < it->second.filledAt) return;
  // The server painted the window's background there, over whatever was drawn.
  auto own = m_own.find(window);
  if (own != m_own.end() && own->second.background == it->second.color) return;
  it->second.touched = Union(it->second.touched, r);
}

bool X11WindowDriver::BeginDraw(HWND target, SIZE* client, RECT* shown) {
  if (!Talk()) return false;
  Window w = DrawWindow(target);
  if (!w) return false;
  XWindowAttributes a;
  unsigned long before = m_errors.Count();
  if (!XGetWindowAttributes(m_display, w, &a) || !m_errors.CleanSince(before) || !IsTrueColorVisual(a.visual)) {
    ForgetDrawn(w);  // a preview host that is gone
    return false;
  }
  *client = SIZE{a.width, a.height};
  *shown = RECT{0, 0, a.width, a.height};
  const bool own = m_own.count(w) != 0;
  if (!own) {
    // A host may be far larger than the screen; the server keeps nothing of it outside.
    int x = 0, y = 0;
    Window child = 0;
    if (XTranslateCoordinates(m_display, w, a.root, 0, 0, &x, &y, &child))
      *shown = Intersect(*shown, RECT{-x, -y, WidthOfScreen(a.screen) - x, HeightOfScreen(a.screen) - y});
  }
  Drawn& d = m_drawn[w];
  if (!d.gc) d.gc = XCreateGC(m_display, w, 0, nullptr);
  if (d.visual != a.visual || d.depth != a.depth || d.size.cx != a.width || d.size.cy != a.height) {
    d.visual = a.visual;
    d.depth = a.depth;
    d.size = *client;
    // A new own window shows its background; of anything else nothing is known.
    auto it = m_own.find(w);
    d.known = it != m_own.end() && IsDirectRgbVisual(a.visual, a.depth);
    d.color = it != m_own.end() ? it->second.background : 0;
    d.touched = RECT{};
  }
  if (!own) d.known = false;
  if (NeedsConversion(a.visual, a.depth))
    m_converted.insert(w);
  else
    m_converted.erase(w);
  return d.gc != nullptr;
}

void X11WindowDriver::FillRect(HWND target, const RECT& r, COLORREF color) {
  Window w = 0;
  Drawn* d = DrawnOf(target, &w);
  if (!d || !Talk()) return;
  const RECT all{0, 0, d->size.cx, d->size.cy};
  RECT fill = r;
  if (d->known && d->color == color) {
    // Only what was drawn otherwise since differs from this colour.
    fill = Intersect(r, d->touched);
    if (Covers(r, d->touched)) d->touched = RECT{};
  } else if (Covers(r, all)) {
    d->known = m_own.count(w) != 0;
    d->color = color;
    d->touched = RECT{};
    d->filledAt = NextRequest(m_display);
  } else {
    d->touched = Union(d->touched, r);
  }
  if (IsEmpty(fill)) return;
  XSetForeground(m_display, d->gc, VisualPixel(d->visual, d->depth, PixelFromColor(color)));
  XFillRectangle(m_display, w, d->gc, fill.left, fill.top, static_cast<unsigned>(fill.right - fill.left),
                 static_cast<unsigned>(fill.bottom - fill.top));
}

bool X11WindowDriver::PixelsFor(HWND target, const RECT& r, Surface* out) {
  Window w = 0;
  Drawn* d = DrawnOf(target, &w);
  if (!d || !Talk()) return false;
  return PresenterFor(w).Store(d->visual, d->depth, r.right - r.left, r.bottom - r.top, out);
}

void X11WindowDriver::PutPixels(HWND target, const RECT& r) {
  Window w = 0;
  Drawn* d = DrawnOf(target, &w);
  if (!d || !Talk()) return;
  PresenterFor(w).Put(w, d->gc, r.left, r.top);
  d->touched = Union(d->touched, r);
}

void X11WindowDriver::EndDraw(HWND) {
  // What was drawn goes out when the loop waits next (Talk() said so), right after the tick.
  Talk();
}

X11Presenter& X11WindowDriver::PresenterFor(Window window) {
  return m_converted.count(window) ? static_cast<X11Presenter&>(*m_converting) : *m_presenter;
}

}  // namespace fw
