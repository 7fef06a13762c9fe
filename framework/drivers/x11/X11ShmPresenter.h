// Presenting through MIT-SHM: the store is a shared-memory segment the X server reads directly,
// so a full-screen picture costs no copy through the connection. Used when the server has the
// extension and can attach this process's memory (a local display); else XPutImage.
#pragma once

#include <X11/Xlib.h>
#include <X11/extensions/XShm.h>

#include <map>
#include <memory>

#include "framework/drivers/x11/X11ErrorTrap.h"
#include "framework/drivers/x11/X11Presenter.h"
#include "framework/drivers/x11/X11PutImagePresenter.h"

namespace fw {

class X11ShmPresenter : public X11Presenter {
public:
  // nullptr when the server has no MIT-SHM or refuses to attach a segment of this process.
  static std::unique_ptr<X11ShmPresenter> Create(Display* display, X11ErrorTrap& errors);
  ~X11ShmPresenter() override;
  X11ShmPresenter(const X11ShmPresenter&) = delete;
  X11ShmPresenter& operator=(const X11ShmPresenter&) = delete;

  bool Begin(Window window, const XWindowAttributes& attributes, Surface* out) override;
  void End(Window window, const RECT& dirty) override;
  void Forget(Window window) override;

private:
  // Never copied or moved once allocated: its image points at `info`.
  struct Segment {
    XShmSegmentInfo info{};
    XImage* image = nullptr;
    int width = 0;
    int height = 0;
    bool pending = false;  // a put of this segment the server may not have read yet
    unsigned long putSerial = 0;  // that put's request number
  };
  struct Target {
    Segment segment;
    GC gc = nullptr;
  };

  X11ShmPresenter(Display* display, X11ErrorTrap& errors) : m_display(display), m_errors(errors), m_plain(display) {}
  bool Allocate(Visual* visual, int depth, int width, int height, Segment* out);
  void Release(Segment* segment);
  // Returns once the server has read every put of `segment` sent so far.
  void AwaitRead(Segment* segment);

  Display* m_display;
  X11ErrorTrap& m_errors;
  std::map<Window, Target> m_targets;
  // A window whose segment cannot be had (the system's shared-memory limits) is presented the
  // plain way rather than not at all.
  X11PutImagePresenter m_plain;
};

}  // namespace fw
