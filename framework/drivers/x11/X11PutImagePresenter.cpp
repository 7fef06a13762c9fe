// Presenting drawn pixels with XPutImage.
#include "framework/drivers/x11/X11PutImagePresenter.h"

#include <X11/Xutil.h>
#include <algorithm>
#include <cstdint>
#include <cstdlib>

#include "framework/core/RectOps.h"

namespace fw {

bool IsDirectRgbVisual(const Visual* visual, int depth) {
  return visual && (depth == 24 || depth == 32) && visual->c_class == TrueColor && visual->red_mask == 0xFF0000 &&
         visual->green_mask == 0x00FF00 && visual->blue_mask == 0x0000FF;
}

X11PutImagePresenter::~X11PutImagePresenter() {
  for (auto& [w, t] : m_targets)
    if (t.gc) XFreeGC(m_display, t.gc);
}

bool NeedsConversion(const Visual* visual, int depth) { return !IsDirectRgbVisual(visual, depth) || depth == 32; }

bool IsTrueColorVisual(const Visual* visual) {
  return visual && visual->c_class == TrueColor && visual->red_mask && visual->green_mask && visual->blue_mask;
}

namespace {

// One 8-bit channel placed into a visual's channel mask (5, 6, 8 or 10 bits wide).
unsigned long Channel(std::uint32_t value8, unsigned long mask) {
  const int shift = __builtin_ctzl(mask);
  const int bits = __builtin_popcountl(mask);
  const unsigned long v = bits <= 8 ? value8 >> (8 - bits) : static_cast<unsigned long>(value8) << (bits - 8);
  return (v << shift) & mask;
}

// A rectangle of 0x00RRGGBB pixels as an image in the window's own pixel format, for displays
// whose visual is not 8-bit RGB (a 16-bit 565 screen, a 30-bit one): the drawing is the same,
// only the pixel encoding differs.
XImage* ConvertedImage(Display* display, Visual* visual, int depth, const std::uint32_t* pixels, int stride,
                       int left, int top, int width, int height) {
  XImage* image = XCreateImage(display, visual, static_cast<unsigned>(depth), ZPixmap, 0, nullptr,
                               static_cast<unsigned>(width), static_cast<unsigned>(height), 32, 0);
  if (!image) return nullptr;
  image->data = static_cast<char*>(std::malloc(static_cast<std::size_t>(image->bytes_per_line) * height));
  if (!image->data) {
    XDestroyImage(image);
    return nullptr;
  }
  // The bits of the depth that are no colour are alpha (a 32-bit visual): drawn pixels are opaque.
  const unsigned long all = depth >= static_cast<int>(8 * sizeof(unsigned long)) ? ~0UL : (1UL << depth) - 1;
  const unsigned long alpha = all & ~(visual->red_mask | visual->green_mask | visual->blue_mask);
  for (int y = 0; y < height; ++y) {
    const std::uint32_t* row = pixels + static_cast<std::size_t>(top + y) * stride + left;
    for (int x = 0; x < width; ++x) {
      const std::uint32_t px = row[x];
      XPutPixel(image, x, y,
                alpha | Channel((px >> 16) & 0xFF, visual->red_mask) | Channel((px >> 8) & 0xFF, visual->green_mask) |
                    Channel(px & 0xFF, visual->blue_mask));
    }
  }
  return image;
}

}  // namespace

bool X11PutImagePresenter::Begin(Window window, const XWindowAttributes& a, Surface* out) {
  if (!IsTrueColorVisual(a.visual) || a.width <= 0 || a.height <= 0) return false;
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
  const RECT r = Intersect(dirty, RECT{0, 0, t.width, t.height});
  if (IsEmpty(r) || !t.gc) return;
  const int left = r.left, right = r.right, top = r.top, bottom = r.bottom;
  if (NeedsConversion(t.visual, t.depth)) {
    if (XImage* converted = ConvertedImage(m_display, t.visual, t.depth, t.pixels.data(), t.width, left, top,
                                           right - left, bottom - top)) {
      XPutImage(m_display, window, t.gc, converted, 0, 0, left, top, static_cast<unsigned>(right - left),
                static_cast<unsigned>(bottom - top));
      XDestroyImage(converted);  // frees the converted pixels too
      XFlush(m_display);
    }
    return;
  }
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
