// This process's live windows.
#include "framework/wnd/HandleMap.h"

namespace fw {

void HandleMap::Add(HWND hwnd, CWnd* wnd, const CString& className) {
  m_windows[hwnd] = WindowRecord{wnd, className, false};
}

WindowRecord* HandleMap::Find(HWND hwnd) {
  auto it = m_windows.find(hwnd);
  return it == m_windows.end() ? nullptr : &it->second;
}

CWnd* HandleMap::WindowObject(HWND hwnd) {
  WindowRecord* r = Find(hwnd);
  return r ? r->wnd : nullptr;
}

void HandleMap::Remove(HWND hwnd) { m_windows.erase(hwnd); }

std::vector<HWND> HandleMap::Handles() const {
  std::vector<HWND> out;
  out.reserve(m_windows.size());
  for (const auto& [h, r] : m_windows) out.push_back(h);
  return out;
}

}  // namespace fw
