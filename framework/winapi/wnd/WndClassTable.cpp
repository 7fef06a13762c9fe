// Window classes registered by this process.
#include "framework/winapi/wnd/WndClassTable.h"

#include <cstdio>

namespace fw {

LPCTSTR WndClassTable::Register(const WndClass& cls) {
  char name[128];
  std::snprintf(name, sizeof name, "Afx:%x:%p:%p:%p", cls.style, static_cast<void*>(cls.cursor),
                static_cast<void*>(cls.background), static_cast<void*>(cls.icon));
  auto [it, inserted] = m_classes.try_emplace(name, cls);
  return it->first.c_str();
}

const WndClass* WndClassTable::Find(LPCTSTR name) const {
  if (!name) return nullptr;
  auto it = m_classes.find(name);
  return it == m_classes.end() ? nullptr : &it->second;
}

}  // namespace fw
