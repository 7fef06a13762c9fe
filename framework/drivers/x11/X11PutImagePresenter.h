// Presenting with plain XPutImage: works on every X server and over the network, at the cost of
// copying the rectangle through the connection.
#pragma once

#include <map>
#include <vector>

#include "framework/drivers/x11/X11Presenter.h"

namespace fw {

class X11PutImagePresenter : public X11Presenter {
public:
  explicit X11PutImagePresenter(Display* display) : m_display(display) {}
  ~X11PutImagePresenter() override;

  bool Begin(Window window, const XWindowAttributes& attributes, Surface* out) override;
  void End(Window window, const RECT& dirty) override;
  void Forget(Window window) override;

private:
  struct Target {
    std::vector<std::uint32_t> pixels;
    int width = 0;
    int height = 0;
    Visual* visual = nullptr;
    int depth = 0;
    GC gc = nullptr;
  };
  Display* m_display;
  std::map<Window, Target> m_targets;
};

}  // namespace fw
