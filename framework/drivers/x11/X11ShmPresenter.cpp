// Presenting drawn pixels through a shared-memory segment per target window.
#include "framework/drivers/x11/X11ShmPresenter.h"

#include <X11/Xutil.h>
#include <sys/ipc.h>
#include <sys/shm.h>

#include <algorithm>
#include <cstdint>

#include "framework/core/RectOps.h"

namespace fw {

std::unique_ptr<X11ShmPresenter> X11ShmPresenter::Create(Display* display, X11ErrorTrap& errors) {
  if (!display || !XShmQueryExtension(display)) return nullptr;
  std::unique_ptr<X11ShmPresenter> presenter(new X11ShmPresenter(display, errors));
  // A remote server reports the extension but cannot reach our memory: try one small segment.
  const int screen = DefaultScreen(display);
  Segment probe;
  if (!presenter->Allocate(DefaultVisual(display, screen), DefaultDepth(display, screen), 1, 1, &probe)) return nullptr;
  presenter->Release(&probe);
  return presenter;
}

X11ShmPresenter::~X11ShmPresenter() {
  for (auto& [w, t] : m_targets) {
    Release(&t.segment);
    if (t.gc) XFreeGC(m_display, t.gc);
  }
}

bool X11ShmPresenter::Allocate(Visual* visual, int depth, int width, int height, Segment* out) {
  *out = Segment{};
  XImage* image = XShmCreateImage(m_display, visual, static_cast<unsigned>(depth), ZPixmap, nullptr, &out->info,
                                  static_cast<unsigned>(width), static_cast<unsigned>(height));
  if (!image) return false;
  if (image->bits_per_pixel != 32) {
    XDestroyImage(image);
    return false;
  }
  const std::size_t bytes = static_cast<std::size_t>(image->bytes_per_line) * static_cast<std::size_t>(image->height);
  out->info.shmid = shmget(IPC_PRIVATE, bytes, IPC_CREAT | 0600);
  if (out->info.shmid < 0) {
    XDestroyImage(image);
    return false;
  }
  void* address = shmat(out->info.shmid, nullptr, 0);
  if (address == reinterpret_cast<void*>(-1)) {
    shmctl(out->info.shmid, IPC_RMID, nullptr);
    XDestroyImage(image);
    return false;
  }
  out->info.shmaddr = image->data = static_cast<char*>(address);
  out->info.readOnly = False;
  const unsigned long before = m_errors.Count();
  XShmAttach(m_display, &out->info);
  m_errors.Sync();
  // Marked for removal now, so the segment goes with the last detach even if this process dies.
  shmctl(out->info.shmid, IPC_RMID, nullptr);
  if (!m_errors.CleanSince(before)) {
    shmdt(address);
    image->data = nullptr;
    XDestroyImage(image);
    *out = Segment{};
    return false;
  }
  out->image = image;
  out->width = width;
  out->height = height;
  return true;
}

void X11ShmPresenter::Release(Segment* segment) {
  if (!segment->image) return;
  XShmDetach(m_display, &segment->info);
  XSync(m_display, False);
  shmdt(segment->info.shmaddr);
  segment->image->data = nullptr;
  XDestroyImage(segment->image);
  *segment = Segment{};
}

bool X11ShmPresenter::Begin(Window window, const XWindowAttributes& a, Surface* out) {
  if (!IsDirectRgbVisual(a.visual, a.depth) || a.width <= 0 || a.height <= 0) return false;
  auto it = m_targets.find(window);
  if (it == m_targets.end() || it->second.segment.width != a.width || it->second.segment.height != a.height) {
    Target& t = m_targets[window];
    Release(&t.segment);
    // Allocated in place: the image keeps a pointer to its segment record.
    if (!Allocate(a.visual, a.depth, a.width, a.height, &t.segment)) {
      Forget(window);
      return m_plain.Begin(window, a, out);
    }
    m_plain.Forget(window);
    if (!t.gc) t.gc = XCreateGC(m_display, window, 0, nullptr);
    it = m_targets.find(window);
  }
  Segment& s = it->second.segment;
  AwaitRead(&s);
  *out = Surface{reinterpret_cast<std::uint32_t*>(s.image->data), s.width, s.height, s.image->bytes_per_line / 4};
  return true;
}

void X11ShmPresenter::End(Window window, const RECT& dirty) {
  auto it = m_targets.find(window);
  if (it == m_targets.end()) {
    m_plain.End(window, dirty);
    return;
  }
  Target& t = it->second;
  const RECT r = Intersect(dirty, RECT{0, 0, t.segment.width, t.segment.height});
  if (IsEmpty(r) || !t.gc) return;
  t.segment.putSerial = NextRequest(m_display);
  XShmPutImage(m_display, window, t.gc, t.segment.image, r.left, r.top, r.left, r.top,
               static_cast<unsigned>(r.right - r.left), static_cast<unsigned>(r.bottom - r.top), False);
  // The server reads the segment some time after this returns. The picture is on its way; the
  // wait for the server happens before anything writes into the segment again (Begin), so the
  // show goes back to its message loop while the server copies, and the next drawing still
  // cannot change pixels the server has not shown yet.
  XFlush(m_display);
  t.segment.pending = true;
}

void X11ShmPresenter::AwaitRead(Segment* segment) {
  if (!segment->pending) return;
  // Any reply to a later request (the window's attributes, asked just before) shows the put
  // was handled, so the common case needs no round trip of its own.
  if (LastKnownRequestProcessed(m_display) >= segment->putSerial) {
    segment->pending = false;
    return;
  }
  // Requests are handled in order: once the round trip is back, the put has been read.
  XSync(m_display, False);
  segment->pending = false;
}

void X11ShmPresenter::Forget(Window window) {
  m_plain.Forget(window);
  auto it = m_targets.find(window);
  if (it == m_targets.end()) return;
  Release(&it->second.segment);
  if (it->second.gc) XFreeGC(m_display, it->second.gc);
  m_targets.erase(it);
}

}  // namespace fw
