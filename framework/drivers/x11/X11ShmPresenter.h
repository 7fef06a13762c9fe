// Presenting through MIT-SHM: the store is a shared-memory segment the X server reads directly,
// so a picture costs no copy through the connection. Used when the server has the extension and
// can attach this process's memory (a local display); else XPutImage.
#pragma once

#include <X11/Xlib.h>
#include <X11/extensions/XShm.h>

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

  bool Store(Visual* visual, int depth, int width, int height, Surface* out) override;
  void Put(Window window, GC gc, int x, int y) override;

private:
  // Never copied or moved: its image points at `info`.
  struct Segment {
    XShmSegmentInfo info{};
    std::size_t bytes = 0;  // its size; 0 when there is none
    XImage* image = nullptr;  // the segment seen as a store of the last size asked for
    bool pending = false;  // a put of it the server may not have read yet
    unsigned long putSerial = 0;  // that put's request number
  };

  X11ShmPresenter(Display* display, X11ErrorTrap& errors) : m_display(display), m_errors(errors), m_plain(display) {}
  bool Allocate(Segment* segment, Visual* visual, int depth, std::size_t bytes);
  void Release(Segment* segment);
  void DropImage(Segment* segment);
  // Returns once the server has read every put of the segment sent so far.
  void AwaitRead(Segment* segment);

  Display* m_display;
  X11ErrorTrap& m_errors;
  // Two segments taken in turn: a band is drawn into one while the server reads the other, so
  // a picture of many bands does not wait for each one's copy.
  Segment m_segments[2];
  int m_current = 0;
  Visual* m_visual = nullptr;  // of both segments' images
  int m_depth = 0;
  // Windows of another depth or visual (a segment's image has the depth of the window it is put
  // into), or a segment the system's limits refuse, are presented the plain way.
  X11PutImagePresenter m_plain;
  bool m_usePlain = false;
};

}  // namespace fw
