// This process's live windows.
#include "framework/winapi/wnd/HandleMap.h"

namespace fw {

void HandleMap::Add(HWND hwnd, CWnd* wnd, const CString& className) {
  if (WindowRecord* r = Find(hwnd)) {
    *r = WindowRecord{wnd, className, false};
    return;
  }
  m_windows.push_back(Entry{hwnd, WindowRecord{wnd, className, false}});
}

WindowRecord* HandleMap::Find(HWND hwnd) {
  for (Entry& e : m_windows)
    if (e.hwnd == hwnd) return &e.record;
  return nullptr;
}

CWnd* HandleMap::WindowObject(HWND hwnd) {
  WindowRecord* r = Find(hwnd);
  return r ? r->wnd : nullptr;
}

void HandleMap::Remove(HWND hwnd) {
  for (auto it = m_windows.begin(); it != m_windows.end(); ++it) {
    if (it->hwnd == hwnd) {
      m_windows.erase(it);
      return;
    }
  }
}

std::vector<HWND> HandleMap::Handles() const {
  std::vector<HWND> out;
  out.reserve(m_windows.size());
  for (const Entry& e : m_windows) out.push_back(e.hwnd);
  return out;
}

}  // namespace fw
