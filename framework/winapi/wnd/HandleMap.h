// This process's live windows: handle to window object (or none, for a window whose object let
// go of it) and the class it was made from. A handle that is not here is not one of ours.
#pragma once

#include <vector>

#include "framework/core/CString.h"
#include "framework/core/Types.h"

class CWnd;

namespace fw {

struct WindowRecord {
  CWnd* wnd = nullptr;     // not owned
  CString className;
  bool destroying = false;  // WM_DESTROY has been sent; the window takes no second destruction
};

class HandleMap {
public:
  void Add(HWND hwnd, CWnd* wnd, const CString& className);
  WindowRecord* Find(HWND hwnd);
  CWnd* WindowObject(HWND hwnd);  // nullptr for a handle that is not ours or has no object
  void Remove(HWND hwnd);
  std::vector<HWND> Handles() const;
  bool Empty() const { return m_windows.empty(); }

private:
  // A process has a handful of windows, and every dispatched message looks one up: a flat list
  // keeps that lookup within a cache line or two on a loop that wakes ten times a second.
  struct Entry {
    HWND hwnd;
    WindowRecord record;
  };
  std::vector<Entry> m_windows;
};

}  // namespace fw
