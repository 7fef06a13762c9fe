// The primary screen's rectangle and the other monitors (RandR), and the resolution (Xft.dpi).
#include "framework/drivers/x11/X11Screen.h"

#include <X11/Xresource.h>
#include <X11/extensions/Xrandr.h>
#include <cstdlib>

namespace fw {

namespace {

// Asked of the server before any RandR call: where the extension is missing, libXrandr keeps
// the display's record without the hook that frees it when the connection closes.
bool HasRandr(Display* display) {
  int opcode = 0, eventBase = 0, errorBase = 0;
  return XQueryExtension(display, "RANDR", &opcode, &eventBase, &errorBase);
}

bool HasMonitors(Display* display) {
  int eventBase = 0, errorBase = 0, major = 0, minor = 0;
  return HasRandr(display) && XRRQueryExtension(display, &eventBase, &errorBase) &&
         XRRQueryVersion(display, &major, &minor) && (major > 1 || (major == 1 && minor >= 5));
}

struct Monitor {
  RECT rect;
  bool primary;
};

std::vector<Monitor> Monitors(Display* display) {
  std::vector<Monitor> out;
  if (!HasMonitors(display)) return out;
  int n = 0;
  XRRMonitorInfo* list = XRRGetMonitors(display, DefaultRootWindow(display), True, &n);
  if (!list) return out;
  for (int i = 0; i < n; ++i)
    if (list[i].width > 0 && list[i].height > 0)
      out.push_back(Monitor{RECT{list[i].x, list[i].y, list[i].x + list[i].width, list[i].y + list[i].height},
                            list[i].primary != 0});
  XRRFreeMonitors(list);
  return out;
}

bool Inside(const RECT& inner, const RECT& outer) {
  return inner.left >= outer.left && inner.top >= outer.top && inner.right <= outer.right && inner.bottom <= outer.bottom;
}

}  // namespace

RECT PrimaryScreenRect(Display* display) {
  int screen = DefaultScreen(display);
  Window root = RootWindow(display, screen);
  RECT whole{0, 0, DisplayWidth(display, screen), DisplayHeight(display, screen)};
  int eventBase = 0, errorBase = 0;
  if (!HasRandr(display) || !XRRQueryExtension(display, &eventBase, &errorBase)) return whole;
  const std::vector<Monitor> monitors = Monitors(display);
  for (const Monitor& m : monitors)
    if (m.primary) return m.rect;
  RROutput primary = XRRGetOutputPrimary(display, root);
  // With no monitor marked primary (Xwayland marks none) the first holds the picture, so that it
  // is not laid over all of them and split at their seams.
  if (!primary) return monitors.empty() ? whole : monitors.front().rect;
  XRRScreenResources* res = XRRGetScreenResourcesCurrent(display, root);
  if (!res) return whole;
  RECT rect = whole;
  if (XRROutputInfo* out = XRRGetOutputInfo(display, res, primary)) {
    if (out->crtc) {
      if (XRRCrtcInfo* crtc = XRRGetCrtcInfo(display, res, out->crtc)) {
        if (crtc->width > 0 && crtc->height > 0)
          rect = RECT{crtc->x, crtc->y, crtc->x + static_cast<LONG>(crtc->width), crtc->y + static_cast<LONG>(crtc->height)};
        XRRFreeCrtcInfo(crtc);
      }
    }
    XRRFreeOutputInfo(out);
  }
  XRRFreeScreenResources(res);
  return rect;
}

std::vector<RECT> OtherMonitorRects(Display* display, const RECT& primary) {
  std::vector<RECT> out;
  for (const Monitor& m : Monitors(display))
    if (!Inside(m.rect, primary)) out.push_back(m.rect);
  return out;
}

int ResourceDpiY(Display* display) {
  const char* resources = XResourceManagerString(display);
  if (!resources) return 96;
  // Xrm has to be initialised before its other calls.
  XrmInitialize();
  XrmDatabase db = XrmGetStringDatabase(resources);
  if (!db) return 96;
  int dpi = 96;
  char* type = nullptr;
  XrmValue value;
  if (XrmGetResource(db, "Xft.dpi", "Xft.Dpi", &type, &value) && value.addr) {
    // Xft.dpi may carry a fraction ("96.5"); the platform's resolution is whole pixels per inch.
    double d = std::strtod(value.addr, nullptr);
    // Rounds to nearest, so 96.5 becomes 97. Text that is no number parses as 0, falls outside the
    // range and leaves 96.
    if (d >= 24 && d <= 960) dpi = static_cast<int>(d + 0.5);
  }
  // `value` points into the database, so this comes after the parsing.
  XrmDestroyDatabase(db);
  return dpi;
}

}  // namespace fw
