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
  Atom gravnelStamp;    // a property of our own, changed only to learn the server's time
  Atom gravnelStarted;  // when the process that owns a role started: its claims are ordered by it
};

}  // namespace fw
