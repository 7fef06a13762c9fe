// Presenting drawn pixels with XPutImage.
#include "framework/drivers/x11/X11PutImagePresenter.h"

#include <X11/Xutil.h>
#include <algorithm>
#include <cstdint>

namespace fw {

bool IsDirectRgbVisual(const Visual* visual, int depth) {
  return visual && (depth == 24 || depth == 32) && visual->c_class == TrueColor && visual->red_mask == 0xFF0000 &&
         visual->green_mask == 0x00FF00 && visual->blue_mask == 0x0000FF;
}

X11PutImagePresenter::~X11PutImagePresenter() {
  for (auto& [w, t] : m_targets)
    if (t.gc) XFreeGC(m_display, t.gc);
}

bool X11PutImagePresenter::Begin(Window window, const XWindowAttributes& a, Surface* out) {
  if (!IsDirectRgbVisual(a.visual, a.depth) || a.width <= 0 || a.height <= 0) return false;
  Target& t = m_targets[window];
  if (t.width != a.width || t.height != a.height) {
    t.width = a.width;
    t.height = a.height;
    t.pixels.assign(static_cast<std::size_t>(a.width) * static_cast<std::size_t>(a.height), 0);
  }
  t.visual = a.visual;
  t.depth = a.depth;
  if (!t.gc) t.gc = XCreateGC(m_display, window, 0, nullptr);
  *out = Surface{t.pixels.data(), t.width, t.height, t.width};
  return true;
}

void X11PutImagePresenter::End(Window window, const RECT& dirty) {
  auto it = m_targets.find(window);
  if (it == m_targets.end()) return;
  Target& t = it->second;
  int left = std::clamp<int>(dirty.left, 0, t.width), right = std::clamp<int>(dirty.right, 0, t.width);
  int top = std::clamp<int>(dirty.top, 0, t.height), bottom = std::clamp<int>(dirty.bottom, 0, t.height);
  if (left >= right || top >= bottom || !t.gc) return;
  XImage* image = XCreateImage(m_display, t.visual, static_cast<unsigned>(t.depth), ZPixmap, 0,
                               reinterpret_cast<char*>(t.pixels.data()), static_cast<unsigned>(t.width),
                               static_cast<unsigned>(t.height), 32, t.width * 4);
  if (!image) return;
  // The store is in this machine's byte order; saying so lets Xlib swap for a server whose order
  // differs (XCreateImage assumes the server's).
  const std::uint32_t probe = 1;
  image->byte_order = *reinterpret_cast<const unsigned char*>(&probe) == 1 ? LSBFirst : MSBFirst;
  XPutImage(m_display, window, t.gc, image, left, top, left, top, static_cast<unsigned>(right - left),
            static_cast<unsigned>(bottom - top));
  image->data = nullptr;  // the store is ours, not the image's
  XDestroyImage(image);
  XFlush(m_display);
}

void X11PutImagePresenter::Forget(Window window) {
  auto it = m_targets.find(window);
  if (it == m_targets.end()) return;
  if (it->second.gc) XFreeGC(m_display, it->second.gc);
  m_targets.erase(it);
}

}  // namespace fw
