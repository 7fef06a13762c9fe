// Presenting with plain XPutImage: works on every X server and over the network, at the cost of
// copying the rectangle through the connection.
#pragma once

#include <cstdint>
#include <vector>

#include "framework/drivers/x11/X11Presenter.h"

namespace fw {

class X11PutImagePresenter : public X11Presenter {
public:
  explicit X11PutImagePresenter(Display* display) : m_display(display) {}

  bool Store(Visual* visual, int depth, int width, int height, Surface* out) override;
  void Put(Window window, GC gc, int x, int y) override;

private:
  Display* m_display;
  std::vector<std::uint32_t> m_pixels;
  int m_width = 0;
  int m_height = 0;
  Visual* m_visual = nullptr;
  int m_depth = 0;
};

}  // namespace fw
