// Presenting drawn pixels through two shared-memory segments of one band each.
#include "framework/drivers/x11/X11ShmPresenter.h"

#include <X11/Xutil.h>
#include <sys/ipc.h>
#include <sys/shm.h>

#include <cstdint>

#include "framework/winapi/wnd/WindowDriver.h"

namespace fw {

std::unique_ptr<X11ShmPresenter> X11ShmPresenter::Create(Display* display, X11ErrorTrap& errors) {
  if (!display || !XShmQueryExtension(display)) return nullptr;
  std::unique_ptr<X11ShmPresenter> presenter(new X11ShmPresenter(display, errors));
  // A remote server reports the extension but cannot reach our memory: the segments are made
  // here, before the first picture, each as large as one put may be. Their pages come into
  // memory only where a band is written, so a small picture costs only its own size.
  const int screen = DefaultScreen(display);
  const std::size_t bytes = static_cast<std::size_t>(kMaxPutPixels) * 4;
  for (Segment& segment : presenter->m_segments)
    if (!presenter->Allocate(&segment, DefaultVisual(display, screen), DefaultDepth(display, screen), bytes))
      return nullptr;
  return presenter;
}

X11ShmPresenter::~X11ShmPresenter() {
  for (Segment& segment : m_segments) Release(&segment);
}

bool X11ShmPresenter::Allocate(Segment* segment, Visual* visual, int depth, std::size_t bytes) {
  XShmSegmentInfo info{};
  info.shmid = shmget(IPC_PRIVATE, bytes, IPC_CREAT | 0600);
  if (info.shmid < 0) return false;
  void* address = shmat(info.shmid, nullptr, 0);
  if (address == reinterpret_cast<void*>(-1)) {
    shmctl(info.shmid, IPC_RMID, nullptr);
    return false;
  }
  info.shmaddr = static_cast<char*>(address);
  info.readOnly = False;
  const unsigned long before = m_errors.Count();
  XShmAttach(m_display, &info);
  m_errors.Sync();
  // Marked for removal now, so the segment goes with the last detach even if this process dies.
  shmctl(info.shmid, IPC_RMID, nullptr);
  if (!m_errors.CleanSince(before)) {
    shmdt(address);
    return false;
  }
  segment->info = info;
  segment->bytes = bytes;
  m_visual = visual;
  m_depth = depth;
  return true;
}

void X11ShmPresenter::DropImage(Segment* segment) {
  if (!segment->image) return;
  segment->image->data = nullptr;  // the segment's memory is not the image's
  XDestroyImage(segment->image);
  segment->image = nullptr;
}

void X11ShmPresenter::Release(Segment* segment) {
  DropImage(segment);
  if (!segment->bytes) return;
  XShmDetach(m_display, &segment->info);
  XSync(m_display, False);
  shmdt(segment->info.shmaddr);
  segment->info = XShmSegmentInfo{};
  segment->bytes = 0;
  segment->pending = false;
}

bool X11ShmPresenter::Store(Visual* visual, int depth, int width, int height, Surface* out) {
  const bool otherFormat = (m_segments[0].bytes || m_segments[1].bytes) && (visual != m_visual || depth != m_depth);
  m_usePlain = !IsDirectRgbVisual(visual, depth) || otherFormat;
  if (m_usePlain) return m_plain.Store(visual, depth, width, height, out);
  m_current = 1 - m_current;
  Segment& s = m_segments[m_current];
  AwaitRead(&s);
  const std::size_t bytes = static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4;
  if (bytes > s.bytes) {
    Release(&s);
    if (!Allocate(&s, visual, depth, bytes)) {
      m_usePlain = true;
      return m_plain.Store(visual, depth, width, height, out);
    }
  }
  if (!s.image || s.image->width != width || s.image->height != height) {
    DropImage(&s);
    // Only a view of the segment: its rows are as long as this put is wide.
    s.image = XShmCreateImage(m_display, m_visual, static_cast<unsigned>(m_depth), ZPixmap, s.info.shmaddr, &s.info,
                              static_cast<unsigned>(width), static_cast<unsigned>(height));
    if (!s.image || s.image->bits_per_pixel != 32 ||
        static_cast<std::size_t>(s.image->bytes_per_line) * static_cast<std::size_t>(height) > s.bytes) {
      DropImage(&s);
      m_usePlain = true;
      return m_plain.Store(visual, depth, width, height, out);
    }
  }
  *out = Surface{reinterpret_cast<std::uint32_t*>(s.image->data), width, height, s.image->bytes_per_line / 4};
  return true;
}

void X11ShmPresenter::Put(Window window, GC gc, int x, int y) {
  if (m_usePlain) {
    m_plain.Put(window, gc, x, y);
    return;
  }
  Segment& s = m_segments[m_current];
  if (!s.image || !gc) return;
  s.putSerial = NextRequest(m_display);
  XShmPutImage(m_display, window, gc, s.image, 0, 0, x, y, static_cast<unsigned>(s.image->width),
               static_cast<unsigned>(s.image->height), False);
  // The server reads the segment some time after this returns: the wait for it happens before
  // anything writes into the segment again (Store), so no band is drawn over pixels the server
  // has not read yet, and the last band's copy overlaps the show's return to its loop.
  XFlush(m_display);
  s.pending = true;
}

void X11ShmPresenter::AwaitRead(Segment* segment) {
  if (!segment->pending) return;
  segment->pending = false;
  // Any reply to a later request (the window's attributes, asked when a drawing starts) shows
  // the put was handled, so the bands that end a drawing need no round trip of their own.
  if (LastKnownRequestProcessed(m_display) >= segment->putSerial) return;
  // Requests are handled in order: once the round trip is back, the put has been read.
  XSync(m_display, False);
}

}  // namespace fw
