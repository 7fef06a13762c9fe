// The test's own connection to the private X server: what windows there are, what the screen
// shows, whether a cursor is visible, and a host window for preview runs.
#pragma once

#include <X11/Xlib.h>

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace e2e {

struct WindowInfo {
  Window id = 0;
  bool mapped = false;  // viewable
  bool overrideRedirect = false;
  int x = 0, y = 0, width = 0, height = 0;
  std::string title;  // _NET_WM_NAME, else WM_NAME
  long pid = 0;       // _NET_WM_PID, 0 when not set
};

class XClient {
public:
  explicit XClient(const std::string& display);  // throws when it cannot connect
  ~XClient();
  XClient(const XClient&) = delete;
  XClient& operator=(const XClient&) = delete;

  Display* Raw() const { return m_display; }

  // The root's children, top of the stacking order first.
  std::vector<WindowInfo> TopLevels();
  std::vector<WindowInfo> WindowsOf(long pid);
  // The first window that satisfies `pred`, polling for at most timeoutMs.
  std::optional<WindowInfo> WaitForWindow(const std::function<bool(const WindowInfo&)>& pred, int timeoutMs = 5000);
  // Waits until no top-level window matches `pred`; false when one still does after timeoutMs.
  bool WaitForNoWindow(const std::function<bool(const WindowInfo&)>& pred, int timeoutMs = 5000);

  // The screen's pixels in the rectangle, 0x00RRGGBB, row by row.
  std::vector<std::uint32_t> Capture(int x, int y, int width, int height);
  // Whether the cursor the server shows now has no visible pixel (XFixes).
  bool CursorIsBlank();
  // The `size` × `size` icon of `window` that it hands the window manager (_NET_WM_ICON), as
  // ARGB pixels row by row; empty when it has none of that size.
  std::vector<std::uint32_t> WindowIcon(Window window, unsigned long size);

  // A mapped top-level window of this client that takes WM_DELETE_WINDOW, like a settings
  // panel's preview area; it stays until DestroyHost.
  Window CreateHost(int width, int height, const std::string& title, int x = 10, int y = 10);
  void DestroyHost(Window window);
  // A RandR 1.5 monitor over part of the screen, as `xrandr --setmonitor` makes one; with
  // `takesOutput` it replaces the screen's own output monitor. False when the server refused it.
  bool SetMonitor(const std::string& name, int x, int y, int width, int height, bool primary, bool takesOutput);

  // Close requests (WM_DELETE_WINDOW) that reached this client's windows so far.
  int CloseRequestsReceived();

private:
  Display* m_display;
  Atom m_netWmName, m_netWmPid, m_utf8, m_wmProtocols, m_wmDelete;
  int m_closeRequests = 0;
};

}  // namespace e2e
