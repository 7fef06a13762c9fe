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
  // On the display named (nullptr: the environment's); nullptr when there is none to run on.
  static std::unique_ptr<DesktopPlatform> Create(const char* displayName = nullptr);
  Platform Get() const;

private:
  std::unique_ptr<WindowDriver> m_windows;
  std::unique_ptr<TextDriver> m_text;
  std::unique_ptr<DialogDriver> m_dialogs;
};

}  // namespace fw
