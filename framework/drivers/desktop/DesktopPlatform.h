// The back ends of the desktop program, made in this one place: the X11 window system and the
// FreeType text engine, and the GTK dialogs (a module loaded with the first dialog).
#pragma once

#include <memory>

#include "framework/dlg/DialogDriver.h"
#include "framework/wnd/Platform.h"
#include "framework/gdi/TextDriver.h"
#include "framework/wnd/WindowDriver.h"

namespace fw {

class DesktopPlatform {
public:
  ~DesktopPlatform();
  // nullptr when there is no display to run on.
  static std::unique_ptr<DesktopPlatform> Create();
  Platform Get() const;

private:
  std::unique_ptr<WindowDriver> m_windows;
  std::unique_ptr<TextDriver> m_text;
  std::unique_ptr<DialogDriver> m_dialogs;
};

}  // namespace fw
