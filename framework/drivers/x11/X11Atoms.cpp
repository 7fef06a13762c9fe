// The atoms the driver speaks, interned in one round trip.
#include "framework/drivers/x11/X11Atoms.h"

namespace fw {

X11Atoms::X11Atoms(Display* display) {
  char* names[] = {const_cast<char*>("WM_PROTOCOLS"), const_cast<char*>("WM_DELETE_WINDOW"),
                   const_cast<char*>("WM_STATE"),     const_cast<char*>("_NET_WM_NAME"),
                   const_cast<char*>("_NET_WM_PID"),  const_cast<char*>("UTF8_STRING"),
                   const_cast<char*>("_GRAVNEL_STAMP"), const_cast<char*>("_GRAVNEL_STARTED")};
  Atom atoms[8] = {};
  // Because only_if_exists is False, the server creates any name it doesn't know yet. The results
  // come back in the order of names, so the list, the count of 8 and the assignments below must
  // change together.
  XInternAtoms(display, names, 8, False, atoms);
  wmProtocols = atoms[0];
  wmDeleteWindow = atoms[1];
  wmState = atoms[2];
  netWmName = atoms[3];
  netWmPid = atoms[4];
  utf8String = atoms[5];
  gravnelStamp = atoms[6];
  gravnelStarted = atoms[7];
}

}  // namespace fw
