// The X11 window driver's waiting and input: SIGTERM read in the loop, the wait in poll() on the
// connection, the server's events as window messages.
#include "framework/drivers/x11/X11WindowDriver.h"

#include <X11/Xutil.h>
#include <poll.h>
#include <signal.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>

#include "framework/winapi/core/ProcessSignals.h"
#include "framework/drivers/x11/X11Input.h"
#include "framework/winapi/wnd/TimerTable.h"
#include "framework/wnd/WindowConstants.h"

namespace fw {

std::int64_t X11WindowDriver::NowMs() { return MonotonicMs(); }

void X11WindowDriver::WatchTermination() {
  // From the first window on, SIGTERM and SIGUSR1 wake the loop's poll() instead of killing the
  // process in the middle of whatever it does, so the windows get their last messages.
  WatchProcessSignals();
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
    case Expose:
      Exposed(ev.xexpose.window,
              RECT{ev.xexpose.x, ev.xexpose.y, ev.xexpose.x + ev.xexpose.width, ev.xexpose.y + ev.xexpose.height},
              ev.xexpose.serial);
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

}  // namespace fw
