// The back ends of the desktop program, chosen in this one place: the window system (Wayland where
// $WAYLAND_DISPLAY reaches a compositor, else X11; X11 always for a host's X window), the
// FreeType text engine, and the GTK dialogs (a module loaded with the first dialog).
#pragma once

#include <memory>

#include "framework/dlg/DialogDriver.h"
#include "framework/wnd/Platform.h"
#include "framework/winapi/gdi/TextDriver.h"
#include "framework/winapi/wnd/WindowDriver.h"

namespace fw {

class DesktopPlatform {
public:
  enum class Need {
    AnyDisplay,  // the show and the settings: the compositor's own where there is one
    XDisplay,    // a host's X window is named: only an X display can reach it
  };
  ~DesktopPlatform();
  // On the display named (nullptr: the environment's: the Wayland compositor's where there is
  // one and `need` allows it, else X11's); nullptr when there is none to run on.
  static std::unique_ptr<DesktopPlatform> Create(Need need, const char* displayName = nullptr);
  Platform Get() const;

private:
  std::unique_ptr<WindowDriver> m_windows;
  std::unique_ptr<TextDriver> m_text;
  std::unique_ptr<DialogDriver> m_dialogs;
};

}  // namespace fw
