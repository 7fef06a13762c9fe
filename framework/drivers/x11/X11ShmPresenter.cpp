// Presenting drawn pixels through one shared-memory segment, sized for what is put.
#include "framework/drivers/x11/X11ShmPresenter.h"

#include <X11/Xutil.h>
#include <sys/ipc.h>
#include <sys/shm.h>

#include <cstdint>

namespace fw {

std::unique_ptr<X11ShmPresenter> X11ShmPresenter::Create(Display* display, X11ErrorTrap& errors) {
  if (!display || !XShmQueryExtension(display)) return nullptr;
  std::unique_ptr<X11ShmPresenter> presenter(new X11ShmPresenter(display, errors));
  // A remote server reports the extension but cannot reach our memory: try one small segment.
  const int screen = DefaultScreen(display);
  if (!presenter->Allocate(DefaultVisual(display, screen), DefaultDepth(display, screen), 4096)) return nullptr;
  presenter->Release();
  return presenter;
}

X11ShmPresenter::~X11ShmPresenter() { Release(); }

bool X11ShmPresenter::Allocate(Visual* visual, int depth, std::size_t bytes) {
  m_info = XShmSegmentInfo{};
  m_info.shmid = shmget(IPC_PRIVATE, bytes, IPC_CREAT | 0600);
  if (m_info.shmid < 0) return false;
  void* address = shmat(m_info.shmid, nullptr, 0);
  if (address == reinterpret_cast<void*>(-1)) {
    shmctl(m_info.shmid, IPC_RMID, nullptr);
    return false;
  }
  m_info.shmaddr = static_cast<char*>(address);
  m_info.readOnly = False;
  const unsigned long before = m_errors.Count();
  XShmAttach(m_display, &m_info);
  m_errors.Sync();
  // Marked for removal now, so the segment goes with the last detach even if this process dies.
  shmctl(m_info.shmid, IPC_RMID, nullptr);
  if (!m_errors.CleanSince(before)) {
    shmdt(address);
    m_info = XShmSegmentInfo{};
    return false;
  }
  m_bytes = bytes;
  m_visual = visual;
  m_depth = depth;
  return true;
}

void X11ShmPresenter::Release() {
  if (m_image) {
    m_image->data = nullptr;
    XDestroyImage(m_image);
    m_image = nullptr;
  }
  if (!m_bytes) return;
  XShmDetach(m_display, &m_info);
  XSync(m_display, False);
  shmdt(m_info.shmaddr);
  m_info = XShmSegmentInfo{};
  m_bytes = 0;
  m_pending = false;
}

bool X11ShmPresenter::Store(Visual* visual, int depth, int width, int height, Surface* out) {
  m_usePlain = !IsDirectRgbVisual(visual, depth) || (m_bytes && (visual != m_visual || depth != m_depth));
  if (!m_usePlain) {
    AwaitRead();
    const std::size_t bytes = static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4;
    if (bytes > m_bytes) {
      Release();
      if (!Allocate(visual, depth, bytes)) m_usePlain = true;
    }
  }
  if (m_usePlain) return m_plain.Store(visual, depth, width, height, out);
  if (!m_image || m_image->width != width || m_image->height != height) {
    if (m_image) {
      m_image->data = nullptr;
      XDestroyImage(m_image);
    }
    // Only a view of the segment: its rows are as long as this put is wide.
    m_image = XShmCreateImage(m_display, m_visual, static_cast<unsigned>(m_depth), ZPixmap, m_info.shmaddr, &m_info,
                              static_cast<unsigned>(width), static_cast<unsigned>(height));
    if (!m_image || m_image->bits_per_pixel != 32 ||
        static_cast<std::size_t>(m_image->bytes_per_line) * static_cast<std::size_t>(height) > m_bytes) {
      if (m_image) {
        m_image->data = nullptr;
        XDestroyImage(m_image);
        m_image = nullptr;
      }
      m_usePlain = true;
      return m_plain.Store(visual, depth, width, height, out);
    }
  }
  *out = Surface{reinterpret_cast<std::uint32_t*>(m_image->data), width, height, m_image->bytes_per_line / 4};
  return true;
}

void X11ShmPresenter::Put(Window window, GC gc, int x, int y) {
  if (m_usePlain) {
    m_plain.Put(window, gc, x, y);
    return;
  }
  if (!m_image || !gc) return;
  m_putSerial = NextRequest(m_display);
  XShmPutImage(m_display, window, gc, m_image, 0, 0, x, y, static_cast<unsigned>(m_image->width),
               static_cast<unsigned>(m_image->height), False);
  // The server reads the segment some time after this returns: the wait for it happens before
  // anything writes into the segment again (Store), so the next band is not drawn over pixels
  // the server has not read yet, and the last band's copy overlaps the show's return to its loop.
  XFlush(m_display);
  m_pending = true;
}

void X11ShmPresenter::AwaitRead() {
  if (!m_pending) return;
  m_pending = false;
  // Any reply to a later request (the window's attributes, asked when a drawing starts) shows
  // the put was handled, so a band that ends a drawing needs no round trip of its own.
  if (LastKnownRequestProcessed(m_display) >= m_putSerial) return;
  // Requests are handled in order: once the round trip is back, the put has been read.
  XSync(m_display, False);
}

}  // namespace fw
