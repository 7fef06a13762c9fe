// The X11 window driver's own windows: made, covering the other monitors, grabbing input,
// titled, destroyed; the pointer's shape and the display's own screen saver.
#include "framework/drivers/x11/X11WindowDriver.h"

#include <X11/Xatom.h>
#include <X11/Xutil.h>
#include <unistd.h>

#include <algorithm>

#include "framework/core/Diagnostic.h"
#include "framework/core/RectOps.h"
#include "framework/drivers/x11/X11Screen.h"
#include "framework/wnd/WindowConstants.h"

namespace fw {

HWND X11WindowDriver::CreateOwnWindow(const WindowCreateParams& p) {
  if (!Talk()) return 0;
  int screen = DefaultScreen(m_display);
  Window root = RootWindow(m_display, screen);
  // Positions are relative to the primary screen, as they were when the size was asked for.
  m_primary = PrimaryScreenRect(m_display);
  POINT origin = Origin();
  bool visible = (p.style & WS_VISIBLE) != 0;
  bool popup = (p.style & WS_POPUP) != 0;
  if (!CanDrawOn(screen)) return 0;

  XSetWindowAttributes a{};
  unsigned long mask = CWBackPixel | CWBorderPixel | CWEventMask | CWOverrideRedirect;
  a.background_pixel = DefaultDepth(m_display, screen) >= 24 ? PixelFromColor(p.background)
                       : p.background == 0                   ? BlackPixel(m_display, screen)
                                                              : WhitePixel(m_display, screen);
  a.border_pixel = 0;
  // Exposures repaint the background over what was drawn: the drawing code must know.
  a.event_mask = KeyPressMask | KeyReleaseMask | ButtonPressMask | ButtonReleaseMask | PointerMotionMask |
                 EnterWindowMask | StructureNotifyMask | ExposureMask;
  // A borderless popup is placed by the program, not by a window manager: override-redirect
  // keeps every window manager (or none) from framing, moving or stacking it.
  a.override_redirect = popup ? True : False;
  if (p.hideCursor) {
    a.cursor = m_blankCursor;
    mask |= CWCursor;
  }
  unsigned width = static_cast<unsigned>(std::max(p.width, 1)), height = static_cast<unsigned>(std::max(p.height, 1));
  unsigned long before = m_errors.Count();
  Window w = XCreateWindow(m_display, root, p.x + origin.x, p.y + origin.y, width, height, 0, CopyFromParent,
                           InputOutput, CopyFromParent, mask, &a);
  m_errors.Sync();
  if (!w || !m_errors.CleanSince(before)) return 0;

  Atom protocols[] = {m_atoms.wmDeleteWindow};
  XSetWMProtocols(m_display, w, protocols, 1);
  XClassHint hint;
  hint.res_name = const_cast<char*>("gravnel");
  hint.res_class = const_cast<char*>("Gravnel");
  XSetClassHint(m_display, w, &hint);
  long pid = static_cast<long>(getpid());
  XChangeProperty(m_display, w, m_atoms.netWmPid, XA_CARDINAL, 32, PropModeReplace,
                  reinterpret_cast<unsigned char*>(&pid), 1);
  SetWindowTitle(w, p.title);

  OwnWindow& own = m_own[w];
  own.visible = visible;
  own.hideCursor = p.hideCursor;
  own.background = p.background;
  if (m_roleLost) m_pending.push_back(WindowEvent{w, WM_CLOSE, 0, 0});
  WatchTermination();
  // A hidden window (the preview instance's timer carrier) is never mapped.
  if (visible) {
    if (popup) CoverOtherMonitors(w, p);
    XMapRaised(m_display, w);
    m_errors.Sync();
    if (popup) GrabInput(w);
  }
  return w;
}

bool X11WindowDriver::CanDrawOn(int screen) {
  // The pictures are drawn in 24-bit colour and put as such; a colour-mapped screen would need a
  // palette the show does not have. Said once, as the window cannot be made.
  Visual* visual = DefaultVisual(m_display, screen);
  if (IsTrueColorVisual(visual)) return true;
  static const char* const kClasses[] = {"StaticGray", "GrayScale", "StaticColor", "PseudoColor", "TrueColor",
                                         "DirectColor"};
  const int c = visual ? visual->c_class : -1;
  CString line;
  line.Format("gravnel: the X screen's visual is %d-bit %s, not TrueColor: the show cannot draw on it",
              DefaultDepth(m_display, screen), c >= 0 && c < 6 ? kClasses[c] : "of an unknown class");
  AfxDiagnostic(line);
  return false;
}

void X11WindowDriver::CoverOtherMonitors(Window w, const WindowCreateParams& p) {
  // Only the window over the whole primary screen is the saver's screen; nothing of the desktop
  // may show on the other monitors either.
  const SIZE primary{m_primary.right - m_primary.left, m_primary.bottom - m_primary.top};
  if (p.x != 0 || p.y != 0 || p.width != primary.cx || p.height != primary.cy) return;
  OwnWindow& own = m_own[w];
  for (const RECT& r : OtherMonitorRects(m_display, m_primary)) {
    XSetWindowAttributes a{};
    unsigned long mask = CWBackPixel | CWBorderPixel | CWEventMask | CWOverrideRedirect;
    a.background_pixel = BlackPixel(m_display, DefaultScreen(m_display));
    a.event_mask = KeyPressMask | ButtonPressMask | PointerMotionMask | EnterWindowMask;
    a.override_redirect = True;
    if (p.hideCursor) {
      a.cursor = m_blankCursor;
      mask |= CWCursor;
    }
    unsigned long before = m_errors.Count();
    Window cover = XCreateWindow(m_display, DefaultRootWindow(m_display), r.left, r.top,
                                 static_cast<unsigned>(r.right - r.left), static_cast<unsigned>(r.bottom - r.top), 0,
                                 CopyFromParent, InputOutput, CopyFromParent, mask, &a);
    m_errors.Sync();
    if (!cover || !m_errors.CleanSince(before)) continue;
    long pid = static_cast<long>(getpid());
    XChangeProperty(m_display, cover, m_atoms.netWmPid, XA_CARDINAL, 32, PropModeReplace,
                    reinterpret_cast<unsigned char*>(&pid), 1);
    XMapWindow(m_display, cover);
    own.covers.emplace_back(cover, r);
    m_coverOwner[cover] = w;
  }
}

Window X11WindowDriver::CoverOwner(Window window) const {
  auto it = m_coverOwner.find(window);
  return it == m_coverOwner.end() ? 0 : it->second;
}

void X11WindowDriver::GrabInput(Window w) {
  // Input must reach the saver under any window manager or none. Another client may hold a grab
  // for a moment (a menu that is open): try for half a second, then carry on without.
  OwnWindow& own = m_own[w];
  bool keyboard = false, pointer = false;
  for (int attempt = 0; attempt < 10 && !(keyboard && pointer); ++attempt) {
    if (attempt) usleep(50 * 1000);
    if (!keyboard) keyboard = XGrabKeyboard(m_display, w, False, GrabModeAsync, GrabModeAsync, CurrentTime) == GrabSuccess;
    if (!pointer)
      pointer = XGrabPointer(m_display, w, False, ButtonPressMask | ButtonReleaseMask | PointerMotionMask,
                             GrabModeAsync, GrabModeAsync, None, own.hideCursor ? m_blankCursor : None,
                             CurrentTime) == GrabSuccess;
  }
  own.grabbed = keyboard || pointer;
}

void X11WindowDriver::DestroyWindow(HWND hwnd) {
  auto it = m_own.find(hwnd);
  if (it == m_own.end()) return;
  m_pending.erase(std::remove_if(m_pending.begin(), m_pending.end(), [&](const WindowEvent& e) { return e.hwnd == hwnd; }),
                  m_pending.end());
  bool grabbed = it->second.grabbed;
  std::vector<std::pair<Window, RECT>> covers = std::move(it->second.covers);
  m_own.erase(it);
  for (auto& [cover, rect] : covers) m_coverOwner.erase(cover);
  ForgetDrawn(hwnd);
  if (!Talk()) return;
  for (auto& [cover, rect] : covers) XDestroyWindow(m_display, cover);
  if (grabbed) {
    XUngrabKeyboard(m_display, CurrentTime);
    XUngrabPointer(m_display, CurrentTime);
  }
  XDestroyWindow(m_display, hwnd);
}

void X11WindowDriver::SetWindowTitle(HWND hwnd, const CString& title) {
  if (!hwnd || !Talk()) return;
  // The system's titles are ASCII, which is the same in both encodings.
  auto bytes = reinterpret_cast<const unsigned char*>(title.Str().data());
  int n = title.GetLength();
  XChangeProperty(m_display, hwnd, XA_WM_NAME, XA_STRING, 8, PropModeReplace, bytes, n);
  XChangeProperty(m_display, hwnd, m_atoms.netWmName, m_atoms.utf8String, 8, PropModeReplace, bytes, n);
}

bool X11WindowDriver::CanAddTimer(HWND, UINT_PTR) { return true; }

void X11WindowDriver::ActivateScreenSaver() {
  if (!Talk()) return;
  XForceScreenSaver(m_display, ScreenSaverActive);
}

void X11WindowDriver::SetPointerVisible(bool visible) {
  if (!Talk()) return;
  for (auto& [w, own] : m_own) {
    if (!visible)
      XDefineCursor(m_display, w, m_blankCursor);
    else if (!own.hideCursor)
      XUndefineCursor(m_display, w);
  }
}

bool X11WindowDriver::GetClientSize(HWND hwnd, SIZE* size) {
  if (!hwnd || !Talk()) return false;
  XWindowAttributes a;
  unsigned long before = m_errors.Count();
  if (!XGetWindowAttributes(m_display, hwnd, &a) || !m_errors.CleanSince(before)) return false;
  *size = SIZE{a.width, a.height};
  return true;
}

}  // namespace fw
