// The test's own connection to the private X server.
#include "tests/e2e/support/XClient.h"

#include <X11/Xatom.h>
#include <X11/Xutil.h>
#include <X11/extensions/Xfixes.h>
#include <X11/extensions/Xrandr.h>

#include <stdexcept>

#include "tests/e2e/support/WaitUntil.h"

namespace e2e {

namespace {

// The program under test may destroy its windows between two of our requests.
int IgnoreErrors(Display*, XErrorEvent*) { return 0; }
// Returning is not enough to survive a lost connection: Xlib then calls the display's exit
// handler, which ends the process by default, so the constructor replaces that one too.
int IgnoreIoErrors(Display*) { return 0; }

}  // namespace

XClient::XClient(const std::string& display) {
  // Both handlers are process-wide and are set before the first connection. With errors swallowed,
  // a failed request shows only in its return value, which is why the methods below test those.
  XSetErrorHandler(IgnoreErrors);
  XSetIOErrorHandler(IgnoreIoErrors);
  m_display = XOpenDisplay(display.c_str());
  if (!m_display) throw std::runtime_error("cannot connect to " + display);
  // A test may end the server; the connection then dies quietly instead of exiting the test.
  XSetIOErrorExitHandler(m_display, [](Display*, void*) {}, nullptr);
  // Passing False creates an atom that is still missing, so the ids are valid even before any
  // program has used the names.
  m_netWmName = XInternAtom(m_display, "_NET_WM_NAME", False);
  m_netWmPid = XInternAtom(m_display, "_NET_WM_PID", False);
  m_utf8 = XInternAtom(m_display, "UTF8_STRING", False);
  m_wmProtocols = XInternAtom(m_display, "WM_PROTOCOLS", False);
  m_wmDelete = XInternAtom(m_display, "WM_DELETE_WINDOW", False);
}

XClient::~XClient() {
  // Also after the server is gone: the connection's I/O error then only marks it dead (the
  // handlers return), and closing frees what the connection held.
  XCloseDisplay(m_display);
}

std::vector<WindowInfo> XClient::TopLevels() {
  std::vector<WindowInfo> out;
  Window root = DefaultRootWindow(m_display), parent = 0, *children = nullptr;
  unsigned int n = 0;
  if (!XQueryTree(m_display, root, &root, &parent, &children, &n)) return out;
  // XQueryTree lists children from bottom to top, so the walk goes backwards: with n = 3 it visits
  // children[2], [1], [0]. WaitForWindow relies on this to prefer the topmost match.
  for (unsigned int i = n; i > 0; --i) {
    Window w = children[i - 1];
    XWindowAttributes a;
    // The window may have been destroyed since the query; it is then left out rather than reported
    // half filled.
    if (!XGetWindowAttributes(m_display, w, &a)) continue;
    WindowInfo info;
    info.id = w;
    info.mapped = a.map_state == IsViewable;
    info.overrideRedirect = a.override_redirect;
    info.x = a.x;
    info.y = a.y;
    info.width = a.width;
    info.height = a.height;
    Atom type;
    int format;
    unsigned long items, after;
    unsigned char* data = nullptr;
    // A window without this property still gives Success, but with type None, and that sends it to
    // the WM_NAME branch. The length 1024 counts 32-bit units, so a title is cut after 4096 bytes.
    if (XGetWindowProperty(m_display, w, m_netWmName, 0, 1024, False, m_utf8, &type, &format, &items, &after, &data) ==
            Success &&
        data && type != None) {
      info.title.assign(reinterpret_cast<char*>(data), items);
    } else {
      if (data) XFree(data);
      data = nullptr;
      // WM_NAME may be stored in more than one text encoding, hence AnyPropertyType; the bytes are
      // taken as they come, without conversion.
      if (XGetWindowProperty(m_display, w, XA_WM_NAME, 0, 1024, False, AnyPropertyType, &type, &format, &items, &after,
                             &data) == Success &&
          data && type != None)
        info.title.assign(reinterpret_cast<char*>(data), items);
    }
    if (data) XFree(data);
    // Reset because a failed request may leave the pointer untouched, and the XFree below would
    // then free the title's block a second time.
    data = nullptr;
    // Xlib hands out format 32 values as C longs whatever their size, so the pid is read through
    // unsigned long and not through a 32-bit type.
    if (XGetWindowProperty(m_display, w, m_netWmPid, 0, 1, False, XA_CARDINAL, &type, &format, &items, &after, &data) ==
            Success &&
        data && items == 1)
      info.pid = static_cast<long>(*reinterpret_cast<unsigned long*>(data));
    if (data) XFree(data);
    out.push_back(info);
  }
  if (children) XFree(children);
  return out;
}

// A pid of 0 selects the windows that set no _NET_WM_PID.
std::vector<WindowInfo> XClient::WindowsOf(long pid) {
  std::vector<WindowInfo> out;
  for (const WindowInfo& w : TopLevels())
    if (w.pid == pid) out.push_back(w);
  return out;
}

std::optional<WindowInfo> XClient::WaitForWindow(const std::function<bool(const WindowInfo&)>& pred, int timeoutMs) {
  std::optional<WindowInfo> found;
  WaitUntil(
      timeoutMs,
      [&] {
        // The first match is kept as a copy. It is a snapshot: the window may have moved or gone
        // by the time the caller uses it, and one that comes and goes between two looks is missed.
        for (const WindowInfo& w : TopLevels())
          if (!found && pred(w)) found = w;
        return found.has_value();
      },
      20);
  return found;
}

bool XClient::WaitForNoWindow(const std::function<bool(const WindowInfo&)>& pred, int timeoutMs) {
  // This succeeds at once when the window has not appeared yet, so a test must have seen it before
  // waiting for its end. A failed query in TopLevels() also gives an empty list and counts as no
  // window.
  return WaitUntil(
      timeoutMs,
      [&] {
        for (const WindowInfo& w : TopLevels())
          if (pred(w)) return false;
        return true;
      },
      5);
}

std::vector<std::uint32_t> XClient::Capture(int x, int y, int width, int height) {
  std::vector<std::uint32_t> out;
  XImage* image = XGetImage(m_display, DefaultRootWindow(m_display), x, y, static_cast<unsigned>(width),
                            static_cast<unsigned>(height), AllPlanes, ZPixmap);
  // A rectangle reaching outside the screen is refused by the server and gives an empty vector, so
  // callers should check the size before indexing.
  if (!image) return out;
  out.reserve(static_cast<std::size_t>(width) * static_cast<std::size_t>(height));
  // The mask keeps the 24 colour bits. Pixel (col, row) ends up at row * width + col, so with
  // width 10 the pixel (3, 2) is element 23.
  for (int row = 0; row < height; ++row)
    for (int col = 0; col < width; ++col) out.push_back(static_cast<std::uint32_t>(XGetPixel(image, col, row)) & 0xFFFFFF);
  XDestroyImage(image);
  return out;
}

std::vector<std::uint32_t> XClient::WindowIcon(Window window, unsigned long size) {
  Atom type = None;
  int format = 0;
  unsigned long count = 0, after = 0;
  unsigned char* data = nullptr;
  std::vector<std::uint32_t> out;
  // The length is in 32-bit units, so at most 65536 values are read over all icons together; one
  // that runs past them is dropped by the bounds check in the loop.
  if (XGetWindowProperty(m_display, window, XInternAtom(m_display, "_NET_WM_ICON", False), 0, 1 << 16, False,
                         XA_CARDINAL, &type, &format, &count, &after, &data) != Success || data == nullptr)
    return out;
  // Each icon is its width, its height and its pixels; format 32 comes as longs.
  const long* values = reinterpret_cast<const long*>(data);
  // Walks from record to record. With a 16 × 16 icon followed by a 32 × 32 one, the first takes 2
  // + 256 values, so the second starts at 258 and its pixels at 260.
  for (unsigned long at = 0; at + 2 <= count;) {
    const unsigned long width = values[at], height = values[at + 1];
    if (at + 2 + width * height > count) break;
    // out.empty() lets only the first icon of the wanted size in; a second one would otherwise be
    // appended to it.
    if (width == size && height == size && out.empty())
      for (unsigned long k = 0; k < width * height; ++k) out.push_back(static_cast<std::uint32_t>(values[at + 2 + k]));
    at += 2 + width * height;
  }
  XFree(data);
  return out;
}

bool XClient::CursorIsBlank() {
  XFixesCursorImage* cursor = XFixesGetCursorImage(m_display);
  // A cursor that cannot be fetched counts as visible, so a failure does not pass for a hidden
  // cursor.
  if (!cursor) return false;
  bool blank = true;
  for (int i = 0; i < cursor->width * cursor->height; ++i)
    if ((cursor->pixels[i] >> 24) & 0xFF) blank = false;  // ARGB: any alpha is a visible pixel
  XFree(cursor);
  return blank;
}

Window XClient::CreateHost(int width, int height, const std::string& title, int x, int y) {
  int screen = DefaultScreen(m_display);
  Window w = XCreateSimpleWindow(m_display, RootWindow(m_display, screen), x, y, static_cast<unsigned>(width),
                                 static_cast<unsigned>(height), 0, WhitePixel(m_display, screen),
                                 WhitePixel(m_display, screen));
  XStoreName(m_display, w, title.c_str());
  // Announcing WM_DELETE_WINDOW makes a closing window manager or tool send a message, which
  // CloseRequestsReceived counts, instead of cutting this client's connection.
  XSetWMProtocols(m_display, w, &m_wmDelete, 1);
  XMapWindow(m_display, w);
  // The id is meant for another process with its own connection; the sync makes sure the server
  // has created the window before the caller can pass it on.
  XSync(m_display, False);
  return w;
}

void XClient::DestroyHost(Window window) {
  XDestroyWindow(m_display, window);
  XSync(m_display, False);
}

bool XClient::SetMonitor(const std::string& name, int x, int y, int width, int height, bool primary,
                         bool takesOutput) {
  Window root = DefaultRootWindow(m_display);
  XRRScreenResources* res = XRRGetScreenResourcesCurrent(m_display, root);
  if (!res) return false;
  // On a server without outputs, takesOutput has no effect and the monitor is made without one.
  const bool withOutput = takesOutput && res->noutput > 0;
  XRRMonitorInfo* m = XRRAllocateMonitor(m_display, withOutput ? 1 : 0);
  m->name = XInternAtom(m_display, name.c_str(), False);
  m->primary = primary ? True : False;
  m->x = x, m->y = y, m->width = width, m->height = height;
  m->mwidth = width / 4, m->mheight = height / 4;  // millimetres: any plausible size
  if (withOutput) m->outputs[0] = res->outputs[0];
  XRRSetMonitor(m_display, root, m);
  XFree(m);
  XRRFreeScreenResources(res);
  int n = 0;
  // Errors are swallowed, so a refusal is noticed only by reading the monitors back. The request
  // for the list also makes the server handle XRRSetMonitor first. Position and width decide the
  // match.
  XRRMonitorInfo* list = XRRGetMonitors(m_display, root, True, &n);
  bool found = false;
  for (int i = 0; i < n; ++i) found = found || (list[i].x == x && list[i].y == y && list[i].width == width);
  XRRFreeMonitors(list);
  return found;
}

int XClient::CloseRequestsReceived() {
  // Brings in everything the server has sent up to now, so a request made just before the call is
  // counted.
  XSync(m_display, False);
  // Empties the whole queue: events of other kinds are discarded, so a test that reads events
  // through Raw() must do so before this call.
  while (XPending(m_display)) {
    XEvent ev;
    XNextEvent(m_display, &ev);
    // WM_PROTOCOLS messages carry other protocols too; the first data item says which one is
    // meant.
    if (ev.type == ClientMessage && ev.xclient.message_type == m_wmProtocols &&
        static_cast<Atom>(ev.xclient.data.l[0]) == m_wmDelete)
      ++m_closeRequests;
  }
  // A running total that is not reset: after one close request, two calls in a row both return 1.
  return m_closeRequests;
}

}  // namespace e2e
