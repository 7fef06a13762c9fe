// Presenting drawn pixels with XPutImage.
#include "framework/drivers/x11/X11PutImagePresenter.h"

#include <X11/Xutil.h>
#include <cstdint>
#include <cstdlib>

#include "framework/core/RectOps.h"

namespace fw {

bool IsDirectRgbVisual(const Visual* visual, int depth) {
  return visual && (depth == 24 || depth == 32) && visual->c_class == TrueColor && visual->red_mask == 0xFF0000 &&
         visual->green_mask == 0x00FF00 && visual->blue_mask == 0x0000FF;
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
  for (int y = 0; y < height; ++y) {
    const std::uint32_t* row = pixels + static_cast<std::size_t>(top + y) * stride + left;
    for (int x = 0; x < width; ++x) XPutPixel(image, x, y, VisualPixel(visual, depth, row[x]));
  }
  return image;
}

}  // namespace

unsigned long VisualPixel(const Visual* visual, int depth, std::uint32_t px) {
  // The bits of the depth that are no colour are alpha (a 32-bit visual): drawn pixels are opaque.
  const unsigned long all = depth >= static_cast<int>(8 * sizeof(unsigned long)) ? ~0UL : (1UL << depth) - 1;
  const unsigned long alpha = all & ~(visual->red_mask | visual->green_mask | visual->blue_mask);
  return alpha | Channel((px >> 16) & 0xFF, visual->red_mask) | Channel((px >> 8) & 0xFF, visual->green_mask) |
         Channel(px & 0xFF, visual->blue_mask);
}

bool X11PutImagePresenter::Store(Visual* visual, int depth, int width, int height, Surface* out) {
  if (!IsTrueColorVisual(visual) || width <= 0 || height <= 0) return false;
  const std::size_t n = static_cast<std::size_t>(width) * static_cast<std::size_t>(height);
  if (m_pixels.size() < n) m_pixels.resize(n);
  m_width = width;
  m_height = height;
  m_visual = visual;
  m_depth = depth;
  *out = Surface{m_pixels.data(), width, height, width};
  return true;
}

void X11PutImagePresenter::Put(Window window, GC gc, int x, int y) {
  if (m_width <= 0 || m_height <= 0 || !gc) return;
  const unsigned w = static_cast<unsigned>(m_width), h = static_cast<unsigned>(m_height);
  if (NeedsConversion(m_visual, m_depth)) {
    if (XImage* converted = ConvertedImage(m_display, m_visual, m_depth, m_pixels.data(), m_width, 0, 0, m_width,
                                           m_height)) {
      XPutImage(m_display, window, gc, converted, 0, 0, x, y, w, h);
      XDestroyImage(converted);  // frees the converted pixels too
    }
    return;
  }
  XImage* image = XCreateImage(m_display, m_visual, static_cast<unsigned>(m_depth), ZPixmap, 0,
                               reinterpret_cast<char*>(m_pixels.data()), w, h, 32, m_width * 4);
  if (!image) return;
  // The store is in this machine's byte order; saying so lets Xlib swap for a server whose order
  // differs (XCreateImage assumes the server's).
  const std::uint32_t probe = 1;
  image->byte_order = *reinterpret_cast<const unsigned char*>(&probe) == 1 ? LSBFirst : MSBFirst;
  XPutImage(m_display, window, gc, image, 0, 0, x, y, w, h);
  image->data = nullptr;  // the store is ours, not the image's
  XDestroyImage(image);
}

}  // namespace fw
