// Window classes registered by this process: a name for each combination of class style,
// cursor, background brush and icon, as AfxRegisterWndClass hands them out. A window can only be
// created from a registered class.
#pragma once

#include <map>
#include <string>

#include "framework/core/Types.h"

namespace fw {

struct WndClass {
  UINT style = 0;
  HCURSOR cursor = nullptr;  // none: the pointer is hidden over the window
  HBRUSH background = nullptr;
  HICON icon = nullptr;
};

class WndClassTable {
public:
  // The class's name; the same arguments give the same name, which stays valid as long as the
  // table lives.
  LPCTSTR Register(const WndClass& cls);
  const WndClass* Find(LPCTSTR name) const;

private:
  std::map<std::string, WndClass> m_classes;
};

}  // namespace fw
