// The X11 window driver's view of the display's other windows and of the roles handed from one
// process to the next: top-level windows, titles, close requests, manager selections.
#include "framework/drivers/x11/X11WindowDriver.h"

#include <X11/Xatom.h>
#include <X11/Xutil.h>
#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "framework/wnd/WindowConstants.h"

namespace fw {

HWND X11WindowDriver::FirstTopLevelWindow() {
  if (!Talk()) return 0;
  HWND h = m_topLevels.First();
  return h && h == m_roleWindow ? NextTopLevelWindow(h) : h;
}

HWND X11WindowDriver::NextTopLevelWindow(HWND after) {
  if (!Talk()) return 0;
  HWND h = m_topLevels.Next(after);
  return h && h == m_roleWindow ? m_topLevels.Next(h) : h;
}

bool X11WindowDriver::GetWindowTitle(HWND hwnd, CString* title) {
  if (!hwnd || !Talk()) return false;
  return m_topLevels.Title(hwnd, title);
}

bool X11WindowDriver::PostCloseToForeignWindow(HWND hwnd) {
  if (!hwnd || !Talk()) return false;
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
  if (role.IsEmpty() || !Talk()) return false;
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
  if (!m_roleSelection || m_roleLost || role.IsEmpty() || !Talk()) return false;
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

}  // namespace fw
