// The display's top-level windows, top of the stacking order first, each as the window that
// carries the title: the client window inside a window manager's frame, else the root's child
// itself (no window manager, override-redirect and never-mapped windows).
#pragma once

#include <X11/Xlib.h>

#include <vector>

#include "framework/core/CString.h"
#include "framework/drivers/x11/X11Atoms.h"
#include "framework/drivers/x11/X11ErrorTrap.h"

namespace fw {

class X11TopLevels {
public:
  X11TopLevels(Display* display, const X11Atoms& atoms, X11ErrorTrap& errors)
      : m_display(display), m_atoms(atoms), m_errors(errors) {}

  // A walk takes a snapshot of the stacking order at its first step and follows it; a window
  // that is not in the snapshot any more starts a new one.
  Window First();
  Window Next(Window after);
  // _NET_WM_NAME, else WM_NAME; false when the window is gone.
  bool Title(Window window, CString* title);

private:
  void Snapshot();
  Window Resolve(std::size_t index);
  Window FindClient(Window window, int depth);
  std::vector<Window> ChildrenTopFirst(Window window);
  // XGetWindowProperty of at most `maxLongs` 32-bit units; false when the window or the property
  // is missing. An 8-bit value is stored in `value` when one is given.
  bool GetProperty(Window window, Atom property, Atom type, long maxLongs, int* format, CString* value);
  bool HasProperty(Window window, Atom property);
  bool ReadProperty(Window window, Atom property, Atom type, CString* value);

  Display* m_display;
  const X11Atoms& m_atoms;
  X11ErrorTrap& m_errors;
  std::vector<Window> m_children;  // the root's children, top first
  std::vector<Window> m_resolved;  // their title-carrying windows, 0 until asked
};

}  // namespace fw
