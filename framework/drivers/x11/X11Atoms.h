// The atoms the driver speaks: window-manager protocols, titles, the client-window marker.
#pragma once

#include <X11/Xlib.h>

namespace fw {

struct X11Atoms {
  explicit X11Atoms(Display* display);
  Atom wmProtocols;
  Atom wmDeleteWindow;
  Atom wmState;
  Atom netWmName;
  Atom netWmPid;
  Atom utf8String;
};

}  // namespace fw
