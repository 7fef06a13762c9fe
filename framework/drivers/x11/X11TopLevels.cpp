// The display's top-level windows and their titles.
#include "framework/drivers/x11/X11TopLevels.h"

#include <X11/Xatom.h>
#include <algorithm>

namespace fw {

// Walks the display's top-level windows from the top of the stack down and reads their titles.
// First takes a snapshot of the root's children; Next continues through that list and retakes it
// if the given window is not found there. Entries are resolved to client windows only when asked
// for, and kept in m_resolved, which runs parallel to m_children. Property reads compare the error
// count before and after, since another program's window can vanish at any moment.
void X11TopLevels::Snapshot() {
  m_children = ChildrenTopFirst(DefaultRootWindow(m_display));
  m_resolved.assign(m_children.size(), 0);
}

std::vector<Window> X11TopLevels::ChildrenTopFirst(Window window) {
  std::vector<Window> out;
  Window root = 0, parent = 0, *children = nullptr;
  unsigned int n = 0;
  if (!XQueryTree(m_display, window, &root, &parent, &children, &n)) return out;
  // XQueryTree lists bottom to top.
  for (unsigned int i = n; i > 0; --i) out.push_back(children[i - 1]);
  if (children) XFree(children);
  return out;
}

bool X11TopLevels::GetProperty(Window window, Atom property, Atom type, long maxLongs, int* format,
                               CString* value) {
  Atom actual = None;
  unsigned long items = 0, after = 0;
  unsigned char* data = nullptr;
  unsigned long before = m_errors.Count();
  int status = XGetWindowProperty(m_display, window, property, 0, maxLongs, False, type, &actual, format, &items,
                                  &after, &data);
  // A missing property still gives Success, with None as its actual type, so the status alone is
  // not enough.
  bool ok = status == Success && m_errors.CleanSince(before) && actual != None;
  if (ok && value && *format == 8) *value = CString(reinterpret_cast<const char*>(data), static_cast<int>(items));
  if (data) XFree(data);
  return ok;
}

bool X11TopLevels::HasProperty(Window window, Atom property) {
  int format = 0;
  // A length of 0 fetches no data, only type and format, which is enough to show the property
  // exists.
  return GetProperty(window, property, AnyPropertyType, 0, &format, nullptr);
}

// Depth-first, topmost child first: depth 2 checks the window, its children and its grandchildren.
Window X11TopLevels::FindClient(Window window, int depth) {
  if (HasProperty(window, m_atoms.wmState)) return window;
  if (depth == 0) return 0;
  for (Window child : ChildrenTopFirst(window))
    if (Window found = FindClient(child, depth - 1)) return found;
  return 0;
}

Window X11TopLevels::Resolve(std::size_t index) {
  if (index >= m_children.size()) return 0;
  if (!m_resolved[index]) {
    // Frames of reparenting window managers hold the client a level or two down.
    Window client = FindClient(m_children[index], 2);
    // Falling back to the top-level itself keeps 0 meaning "not looked up yet", so a failed search
    // is not repeated.
    m_resolved[index] = client ? client : m_children[index];
  }
  return m_resolved[index];
}

Window X11TopLevels::First() {
  Snapshot();
  return Resolve(0);
}

Window X11TopLevels::Next(Window after) {
  auto find = [&]() -> std::size_t {
    for (std::size_t i = 0; i < m_children.size(); ++i)
      if (m_resolved[i] == after || m_children[i] == after) return i;
    return m_children.size();
  };
  std::size_t i = find();
  if (i == m_children.size()) {
    Snapshot();
    i = find();
    if (i == m_children.size()) return 0;
  }
  // Past the last entry Resolve returns 0, which ends the walk.
  return Resolve(i + 1);
}

bool X11TopLevels::ReadProperty(Window window, Atom property, Atom type, CString* value) {
  int format = 0;
  // Titles are short; 64 KiB of them is more than any window manager shows.
  return GetProperty(window, property, type, 16384, &format, value) && format == 8;
}

// On false, the caller's title is left as it was.
bool X11TopLevels::Title(Window window, CString* title) {
  if (ReadProperty(window, m_atoms.netWmName, m_atoms.utf8String, title)) return true;
  if (ReadProperty(window, XA_WM_NAME, AnyPropertyType, title)) return true;
  // No title at all is an empty one, as long as the window exists.
  XWindowAttributes a;
  unsigned long before = m_errors.Count();
  bool exists = XGetWindowAttributes(m_display, window, &a) && m_errors.CleanSince(before);
  if (exists) title->Empty();
  return exists;
}

}  // namespace fw
