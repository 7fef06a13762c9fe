// The X11 window driver's connection: opened, watched for loss, closed; the one place that
// decides whether the wait must flush; the screen's size and resolution.
#include "framework/drivers/x11/X11WindowDriver.h"

#include <X11/Xutil.h>
#include <unistd.h>

#include "framework/drivers/x11/X11PutImagePresenter.h"
#include "framework/drivers/x11/X11Screen.h"

namespace fw {

namespace {

// Xlib's own handler prints and exits; the driver notices the lost connection itself.
int QuietIoErrorHandler(Display*) { return 0; }

}  // namespace

std::unique_ptr<X11WindowDriver> X11WindowDriver::Open(const char* displayName) {
  XSetIOErrorHandler(QuietIoErrorHandler);
  Display* display = XOpenDisplay(displayName);
  if (!display) return nullptr;
  return std::unique_ptr<X11WindowDriver>(new X11WindowDriver(display));
}

X11WindowDriver::X11WindowDriver(Display* display)
    : m_display(display), m_errors(display), m_atoms(display), m_topLevels(display, m_atoms, m_errors) {
  XSetIOErrorExitHandler(display, &X11WindowDriver::OnConnectionLost, this);
  m_presenter = std::make_unique<X11PutImagePresenter>(display);
  m_converting = std::make_unique<X11PutImagePresenter>(display);
  m_primary = PrimaryScreenRect(display);
  // The blank cursor: a 1x1 pixmap cursor whose mask shows nothing.
  Window root = DefaultRootWindow(display);
  Pixmap empty = XCreatePixmap(display, root, 1, 1, 1);
  GC gc = XCreateGC(display, empty, 0, nullptr);
  XSetForeground(display, gc, 0);
  XFillRectangle(display, empty, gc, 0, 0, 1, 1);
  XFreeGC(display, gc);
  XColor black{};
  m_blankCursor = XCreatePixmapCursor(display, empty, empty, &black, &black, 0, 0);
  XFreePixmap(display, empty);
  static unsigned long connections = 0;
  m_start = OwnStart();
  m_start.connection = ++connections;
}

X11WindowDriver::~X11WindowDriver() {
  if (!m_lost) {
    for (auto& [w, drawn] : m_drawn)
      if (drawn.gc) XFreeGC(m_display, drawn.gc);
    for (auto& [w, own] : m_own) {
      for (auto& [cover, rect] : own.covers) XDestroyWindow(m_display, cover);
      XDestroyWindow(m_display, w);
    }
    if (m_blankCursor) XFreeCursor(m_display, m_blankCursor);
    if (m_roleWindow) XDestroyWindow(m_display, m_roleWindow);
  }
  // A dead connection sends nothing more (Xlib marked it when its I/O failed); closing it still
  // frees what it holds.
  m_presenter.reset();
  m_converting.reset();
  XCloseDisplay(m_display);
}

void X11WindowDriver::OnConnectionLost(Display*, void* self) {
  // Returning (instead of exiting, as Xlib's default does) leaves the connection marked dead;
  // every later call of the driver checks m_lost first.
  static_cast<X11WindowDriver*>(self)->m_lost = true;
}

void X11WindowDriver::SetPresenter(std::unique_ptr<X11Presenter> presenter) {
  if (presenter) m_presenter = std::move(presenter);
}

Display* X11WindowDriver::Talk() {
  if (m_lost) return nullptr;
  m_talked = true;
  return m_display;
}

POINT X11WindowDriver::Origin() { return POINT{m_primary.left, m_primary.top}; }

SIZE X11WindowDriver::PrimaryScreenSize() {
  if (!Talk()) return SIZE{0, 0};
  m_primary = PrimaryScreenRect(m_display);
  return SIZE{m_primary.right - m_primary.left, m_primary.bottom - m_primary.top};
}

int X11WindowDriver::LogicalDpiY() {
  if (!Talk()) return 96;
  return ResourceDpiY(m_display);
}

}  // namespace fw
