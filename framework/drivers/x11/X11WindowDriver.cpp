// The window system on X11: connection, own windows, grabs, titles, the wait for input.
#include "framework/drivers/x11/X11WindowDriver.h"

#include <X11/Xatom.h>
#include <X11/Xutil.h>
#include <poll.h>
#include <signal.h>
#include <fcntl.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>

#include "framework/core/Diagnostic.h"
#include "framework/core/ProcessSignals.h"
#include "framework/drivers/x11/X11Input.h"
#include "framework/drivers/x11/X11PutImagePresenter.h"
#include "framework/drivers/x11/X11Screen.h"
#include "framework/wnd/WindowConstants.h"

namespace fw {

namespace {

// Xlib's own handler prints and exits; the driver notices the lost connection itself.
int QuietIoErrorHandler(Display*) { return 0; }

std::int64_t MonotonicMs() {
  timespec ts{};
  clock_gettime(CLOCK_MONOTONIC, &ts);
  return static_cast<std::int64_t>(ts.tv_sec) * 1000 + ts.tv_nsec / 1000000;
}

unsigned long PixelOf(COLORREF c) {
  return (static_cast<unsigned long>(GetRValue(c)) << 16) | (static_cast<unsigned long>(GetGValue(c)) << 8) |
         GetBValue(c);
}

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

POINT X11WindowDriver::Origin() { return POINT{m_primary.left, m_primary.top}; }

SIZE X11WindowDriver::PrimaryScreenSize() {
  if (m_lost) return SIZE{0, 0};
  m_talked = true;
  m_primary = PrimaryScreenRect(m_display);
  return SIZE{m_primary.right - m_primary.left, m_primary.bottom - m_primary.top};
}

int X11WindowDriver::LogicalDpiY() {
  if (m_lost) return 96;
  m_talked = true;
  return ResourceDpiY(m_display);
}

std::int64_t X11WindowDriver::NowMs() { return MonotonicMs(); }

void X11WindowDriver::WatchTermination() {
  // From the first window on, SIGTERM and SIGUSR1 wake the loop's poll() instead of killing the
  // process in the middle of whatever it does, so the windows get their last messages.
  WatchProcessSignals();
}

HWND X11WindowDriver::CreateOwnWindow(const WindowCreateParams& p) {
  if (m_lost) return 0;
  m_talked = true;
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
  a.background_pixel = DefaultDepth(m_display, screen) >= 24 ? PixelOf(p.background)
                       : p.background == 0                   ? BlackPixel(m_display, screen)
                                                              : WhitePixel(m_display, screen);
  a.border_pixel = 0;
  a.event_mask = KeyPressMask | KeyReleaseMask | ButtonPressMask | ButtonReleaseMask | PointerMotionMask |
                 EnterWindowMask | StructureNotifyMask;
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
  XFlush(m_display);
}

void X11WindowDriver::DestroyWindow(HWND hwnd) {
  auto it = m_own.find(hwnd);
  if (it == m_own.end()) return;
  m_talked = true;
  m_pending.erase(std::remove_if(m_pending.begin(), m_pending.end(), [&](const WindowEvent& e) { return e.hwnd == hwnd; }),
                  m_pending.end());
  bool grabbed = it->second.grabbed;
  std::vector<std::pair<Window, RECT>> covers = std::move(it->second.covers);
  m_own.erase(it);
  for (auto& [cover, rect] : covers) m_coverOwner.erase(cover);
  if (m_lost) return;
  for (auto& [cover, rect] : covers) XDestroyWindow(m_display, cover);
  PresenterFor(hwnd).Forget(hwnd);
  m_converted.erase(hwnd);
  if (grabbed) {
    XUngrabKeyboard(m_display, CurrentTime);
    XUngrabPointer(m_display, CurrentTime);
  }
  XDestroyWindow(m_display, hwnd);
  XFlush(m_display);
}

void X11WindowDriver::SetWindowTitle(HWND hwnd, const CString& title) {
  if (m_lost || !hwnd) return;
  m_talked = true;
  // The system's titles are ASCII, which is the same in both encodings.
  auto bytes = reinterpret_cast<const unsigned char*>(title.Str().data());
  int n = title.GetLength();
  XChangeProperty(m_display, hwnd, XA_WM_NAME, XA_STRING, 8, PropModeReplace, bytes, n);
  XChangeProperty(m_display, hwnd, m_atoms.netWmName, m_atoms.utf8String, 8, PropModeReplace, bytes, n);
  XFlush(m_display);
}

HWND X11WindowDriver::FirstTopLevelWindow() {
  m_talked = true;
  if (m_lost) return 0;
  HWND h = m_topLevels.First();
  return h && h == m_roleWindow ? NextTopLevelWindow(h) : h;
}

HWND X11WindowDriver::NextTopLevelWindow(HWND after) {
  m_talked = true;
  if (m_lost) return 0;
  HWND h = m_topLevels.Next(after);
  return h && h == m_roleWindow ? m_topLevels.Next(h) : h;
}

bool X11WindowDriver::GetWindowTitle(HWND hwnd, CString* title) {
  if (m_lost || !hwnd) return false;
  m_talked = true;
  return m_topLevels.Title(hwnd, title);
}

bool X11WindowDriver::PostCloseToForeignWindow(HWND hwnd) {
  if (m_lost || !hwnd) return false;
  m_talked = true;
  unsigned long before = m_errors.Count();
  // Only a window that takes the window manager's close request gets one.
  Atom* protocols = nullptr;
  int count = 0;
  bool takesClose = false;
  if (XGetWMProtocols(m_display, hwnd, &protocols, &count)) {
    takesClose = std::find(protocols, protocols + count, m_atoms.wmDeleteWindow) != protocols + count;
    XFree(protocols);
  }
  if (!takesClose || !m_errors.CleanSince(before)) return false;
  XEvent ev{};
  ev.xclient.type = ClientMessage;
  ev.xclient.window = hwnd;
  ev.xclient.message_type = m_atoms.wmProtocols;
  ev.xclient.format = 32;
  ev.xclient.data.l[0] = static_cast<long>(m_atoms.wmDeleteWindow);
  ev.xclient.data.l[1] = CurrentTime;
  // With no event mask the event goes to the client that created the window.
  XSendEvent(m_display, hwnd, False, NoEventMask, &ev);
  m_errors.Sync();
  return m_errors.CleanSince(before);
}

Time X11WindowDriver::ServerTimeNow() {
  if (m_lost || !m_roleWindow) return CurrentTime;
  // The stamp of an empty append to a property of our own window; its PropertyNotify comes
  // before the reply that ends the sync.
  XChangeProperty(m_display, m_roleWindow, m_atoms.gravnelStamp, XA_STRING, 8, PropModeAppend, nullptr, 0);
  XSync(m_display, False);
  XEvent ev;
  Time stamp = CurrentTime;
  while (!m_lost && XCheckTypedWindowEvent(m_display, m_roleWindow, PropertyNotify, &ev))
    if (ev.xproperty.atom == m_atoms.gravnelStamp) stamp = ev.xproperty.time;
  return m_lost ? CurrentTime : stamp;
}

bool X11WindowDriver::ClaimRole(const CString& role) {
  if (m_lost || role.IsEmpty()) return false;
  m_talked = true;
  if (!m_roleWindow) {
    // The owner of the roles this process claims: never mapped, and no top-level of its own walk.
    XSetWindowAttributes a{};
    a.override_redirect = True;
    a.event_mask = PropertyChangeMask;
    m_roleWindow = XCreateWindow(m_display, DefaultRootWindow(m_display), -1, -1, 1, 1, 0, 0, InputOnly,
                                 CopyFromParent, CWOverrideRedirect | CWEventMask, &a);
    if (!m_roleWindow) return false;
  }
  // A manager selection per screen, handed over as X clients hand over a role: the newer owner
  // takes it with a timestamp, the older sees SelectionClear. Newer means started later, not
  // claimed later: a slow start must not let an older instance win. The owner's start is read
  // and the selection taken with the server grabbed, so no claim comes in between.
  CString name;
  name.Format("%s_S%d", static_cast<LPCTSTR>(role), DefaultScreen(m_display));
  Atom selection = XInternAtom(m_display, name, False);
  const StartKey mine = m_start;
  long value[4] = {static_cast<long>(mine.ticks >> 32), static_cast<long>(mine.ticks & 0xFFFFFFFFu),
                   static_cast<long>(mine.pid), static_cast<long>(mine.connection)};
  XChangeProperty(m_display, m_roleWindow, m_atoms.gravnelStarted, XA_CARDINAL, 32, PropModeReplace,
                  reinterpret_cast<unsigned char*>(value), 4);
  XGrabServer(m_display);
  bool newerHolds = false;
  Window owner = XGetSelectionOwner(m_display, selection);
  if (owner != None && owner != m_roleWindow) {
    StartKey theirs{};
    newerHolds = ReadStart(owner, &theirs) && mine < theirs;
  }
  if (!newerHolds) {
    const Time stamp = ServerTimeNow();
    if (stamp != CurrentTime) XSetSelectionOwner(m_display, selection, m_roleWindow, stamp);
  }
  XUngrabServer(m_display);
  XFlush(m_display);  // the grab must end now, whatever the answer
  const bool held = !newerHolds && XGetSelectionOwner(m_display, selection) == m_roleWindow;
  if (m_lost || !held) return false;
  m_roleSelection = selection;
  m_roleLost = false;
  return true;
}

X11WindowDriver::StartKey X11WindowDriver::OwnStart() {
  // The kernel's start of this process in clock ticks since boot, field 22 of /proc/self/stat;
  // within one tick, process ids are handed out in the order processes start.
  StartKey key{0, static_cast<unsigned long>(getpid())};
  char buf[1024] = {};
  int fd = open("/proc/self/stat", O_RDONLY | O_CLOEXEC);
  if (fd < 0) return key;
  ssize_t n = read(fd, buf, sizeof buf - 1);
  close(fd);
  if (n <= 0) return key;
  buf[n] = '\0';
  const char* p = std::strrchr(buf, ')');  // the name may hold spaces and parentheses
  if (!p) return key;
  // After the name come fields 3, 4, ...: field 22 is the 20th of them.
  for (int field = 3; field < 22 && p; ++field) p = std::strchr(p + 1, ' ');
  if (p) key.ticks = std::strtoull(p + 1, nullptr, 10);
  return key;
}

bool X11WindowDriver::ReadStart(Window owner, StartKey* key) {
  unsigned long before = m_errors.Count();
  Atom type = None;
  int format = 0;
  unsigned long count = 0, after = 0;
  unsigned char* data = nullptr;
  const int status = XGetWindowProperty(m_display, owner, m_atoms.gravnelStarted, 0, 4, False, XA_CARDINAL, &type,
                                        &format, &count, &after, &data);
  bool ok = status == Success && type == XA_CARDINAL && format == 32 && count == 4 && data;
  if (ok) {
    const long* v = reinterpret_cast<const long*>(data);
    key->ticks = (static_cast<unsigned long long>(v[0] & 0xFFFFFFFF) << 32) | static_cast<unsigned long>(v[1] & 0xFFFFFFFF);
    key->pid = static_cast<unsigned long>(v[2] & 0xFFFFFFFF);
    key->connection = static_cast<unsigned long>(v[3] & 0xFFFFFFFF);
  }
  if (data) XFree(data);
  // An owner that is gone (or not one of ours) holds nothing newer.
  return ok && m_errors.CleanSince(before);
}

bool X11WindowDriver::HoldsRole(const CString& role) {
  if (m_lost || !m_roleSelection || m_roleLost || role.IsEmpty()) return false;
  m_talked = true;
  CString name;
  name.Format("%s_S%d", static_cast<LPCTSTR>(role), DefaultScreen(m_display));
  // The atom exists already when this process claimed it; asked for the owner, the server answers
  // for now, also when a SelectionClear is still on its way.
  Atom selection = XInternAtom(m_display, name, True);
  return selection == m_roleSelection && XGetSelectionOwner(m_display, selection) == m_roleWindow;
}

void X11WindowDriver::LoseRole(std::vector<WindowEvent>& out) {
  if (m_roleLost) return;
  m_roleLost = true;
  for (const auto& [w, own] : m_own) out.push_back(WindowEvent{w, WM_CLOSE, 0, 0});
}

void X11WindowDriver::TranslateEvent(XEvent& ev, std::vector<WindowEvent>& out) {
  // Input on a cover is input on its full-screen window, at positions relative to that window.
  if (Window owner = CoverOwner(ev.xany.window)) {
    const POINT o = Origin();
    switch (ev.type) {
      case KeyPress: ev.xkey.window = owner; break;
      case ButtonPress:
        ev.xbutton.window = owner, ev.xbutton.x = ev.xbutton.x_root - o.x, ev.xbutton.y = ev.xbutton.y_root - o.y;
        break;
      case MotionNotify:
        ev.xmotion.window = owner, ev.xmotion.x = ev.xmotion.x_root - o.x, ev.xmotion.y = ev.xmotion.y_root - o.y;
        break;
      case EnterNotify:
        ev.xcrossing.window = owner, ev.xcrossing.x = ev.xcrossing.x_root - o.x, ev.xcrossing.y = ev.xcrossing.y_root - o.y;
        break;
      default: return;
    }
  }
  switch (ev.type) {
    case SelectionClear:
      if (m_roleWindow && ev.xselectionclear.window == m_roleWindow && ev.xselectionclear.selection == m_roleSelection)
        LoseRole(out);
      return;
    case ClientMessage:
      if (m_own.count(ev.xclient.window) && ev.xclient.message_type == m_atoms.wmProtocols &&
          static_cast<Atom>(ev.xclient.data.l[0]) == m_atoms.wmDeleteWindow)
        out.push_back(WindowEvent{ev.xclient.window, WM_CLOSE, 0, 0});
      return;
    case EnterNotify: {
      auto it = m_own.find(ev.xcrossing.window);
      if (it != m_own.end() && !it->second.positionReported) {
        it->second.positionReported = true;
        out.push_back(WindowEvent{ev.xcrossing.window, WM_MOUSEMOVE, 0, MAKELPARAM(ev.xcrossing.x, ev.xcrossing.y)});
      }
      return;
    }
    case MappingNotify:
      XRefreshKeyboardMapping(&ev.xmapping);
      return;
    default:
      break;
  }
  WindowEvent e;
  if (TranslateInput(ev, Origin(), &e) && m_own.count(e.hwnd)) {
    if (e.message == WM_MOUSEMOVE) m_own[e.hwnd].positionReported = true;
    out.push_back(e);
  }
}

void X11WindowDriver::DrainQueued(std::vector<WindowEvent>& out) {
  out.insert(out.end(), m_pending.begin(), m_pending.end());
  m_pending.clear();
  // XQLength reads the count of events already read in, without a lock or a system call.
  while (!m_lost && XQLength(m_display) > 0) {
    XEvent ev;
    XNextEvent(m_display, &ev);
    TranslateEvent(ev, out);
  }
}

WaitResult X11WindowDriver::WaitForEvents(int timeoutMs, std::vector<WindowEvent>& out) {
  // The clock is read only when the wait goes round again (input that made no message).
  std::int64_t deadline = -1;
  bool first = true;
  for (;;) {
    if (m_lost) return WaitResult::ConnectionLost;
    if (m_talked) {
      // Sends what is still buffered and takes in what arrived with the replies, so that the
      // sleep below starts with nothing unseen. Idle ticks that talked to nobody skip it: then
      // poll() is the only system call of a tick.
      m_talked = false;
      XFlush(m_display);
      if (m_lost) return WaitResult::ConnectionLost;
    }
    std::size_t before = out.size();
    DrainQueued(out);
    if (m_lost) return WaitResult::ConnectionLost;
    if (out.size() > before) return WaitResult::Ok;

    int wait = timeoutMs;
    if (timeoutMs > 0) {
      if (first)
        deadline = MonotonicMs() + timeoutMs;
      else
        wait = static_cast<int>(std::max<std::int64_t>(0, deadline - MonotonicMs()));
    }
    first = false;
    const int signals = ProcessSignalFd();
    pollfd fds[2] = {{ConnectionNumber(m_display), POLLIN, 0}, {signals, POLLIN, 0}};
    int n = poll(fds, signals >= 0 ? 2 : 1, wait);
    if (n < 0) {
      if (errno == EINTR) continue;
      return WaitResult::ConnectionLost;
    }
    if (signals >= 0 && (fds[1].revents & POLLIN)) {
      // The loop looks at what came (an end, a restart) when the wait returns.
      DrainProcessSignalFd();
      return WaitResult::Ok;
    }
    if (fds[0].revents & (POLLERR | POLLNVAL)) {
      m_lost = true;
      return WaitResult::ConnectionLost;
    }
    if (fds[0].revents & (POLLIN | POLLHUP)) {
      // Reads what arrived; a closed connection shows up here as Xlib's I/O error.
      XEventsQueued(m_display, QueuedAfterReading);
      m_talked = true;
      continue;
    }
    if (n == 0) return WaitResult::Ok;  // the timeout: a timer is due
  }
}

bool X11WindowDriver::CanAddTimer(HWND, UINT_PTR) { return true; }

void X11WindowDriver::ActivateScreenSaver() {
  if (m_lost) return;
  m_talked = true;
  XForceScreenSaver(m_display, ScreenSaverActive);
  XFlush(m_display);
}

void X11WindowDriver::SetPointerVisible(bool visible) {
  if (m_lost) return;
  m_talked = true;
  for (auto& [w, own] : m_own) {
    if (!visible)
      XDefineCursor(m_display, w, m_blankCursor);
    else if (!own.hideCursor)
      XUndefineCursor(m_display, w);
  }
  XFlush(m_display);
}

bool X11WindowDriver::GetClientSize(HWND hwnd, SIZE* size) {
  if (m_lost || !hwnd) return false;
  m_talked = true;
  XWindowAttributes a;
  unsigned long before = m_errors.Count();
  if (!XGetWindowAttributes(m_display, hwnd, &a) || !m_errors.CleanSince(before)) return false;
  *size = SIZE{a.width, a.height};
  return true;
}

Window X11WindowDriver::DrawWindow(HWND target) {
  if (target) return target;
  // The whole screen is this process's visible full-screen window.
  for (auto& [w, own] : m_own)
    if (own.visible) return w;
  return 0;
}

bool X11WindowDriver::BeginDraw(HWND target, Surface* out) {
  if (m_lost) return false;
  m_talked = true;
  Window w = DrawWindow(target);
  if (!w) return false;
  XWindowAttributes a;
  unsigned long before = m_errors.Count();
  if (!XGetWindowAttributes(m_display, w, &a) || !m_errors.CleanSince(before)) {
    PresenterFor(w).Forget(w);  // a preview host that is gone
    m_converted.erase(w);
    return false;
  }
  const bool convert = NeedsConversion(a.visual, a.depth);
  if (convert != (m_converted.count(w) != 0)) {
    PresenterFor(w).Forget(w);
    if (convert) m_converted.insert(w);
    else m_converted.erase(w);
  }
  return PresenterFor(w).Begin(w, a, out);
}

void X11WindowDriver::EndDraw(HWND target, const RECT& dirty) {
  if (m_lost) return;
  m_talked = true;
  if (Window w = DrawWindow(target)) PresenterFor(w).End(w, dirty);
}

X11Presenter& X11WindowDriver::PresenterFor(Window window) {
  return m_converted.count(window) ? static_cast<X11Presenter&>(*m_converting) : *m_presenter;
}

}  // namespace fw
