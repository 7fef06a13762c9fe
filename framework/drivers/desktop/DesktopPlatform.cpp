// The desktop program's back ends.
#include "framework/drivers/desktop/DesktopPlatform.h"

#include <cstdlib>

#include "framework/drivers/desktop/DialogModule.h"
#include "framework/drivers/wayland/WaylandPlatform.h"
#include "framework/drivers/x11/X11Platform.h"
#include "framework/text/FreeTypeTextDriver.h"

namespace fw {

std::unique_ptr<DesktopPlatform> DesktopPlatform::Create(Need need, const char* displayName) {
  auto p = std::unique_ptr<DesktopPlatform>(new DesktopPlatform);
  const char* wayland = std::getenv("WAYLAND_DISPLAY");
  // An empty WAYLAND_DISPLAY counts as unset, and a named display rules out Wayland whatever the
  // need.
  if (need == Need::AnyDisplay && !displayName && wayland && *wayland) p->m_windows = CreateWaylandWindowDriver();
  // Also reached when the Wayland driver came back null, so a failed attempt there falls back to
  // X11.
  if (!p->m_windows) p->m_windows = CreateX11WindowDriver(displayName);
  if (!p->m_windows) return nullptr;
  p->m_text = std::make_unique<FreeTypeTextDriver>();
  p->m_dialogs = std::make_unique<DialogModule>();
  return p;
}

// Members go in reverse order of declaration: dialogs, text, then windows.
DesktopPlatform::~DesktopPlatform() = default;

// The pointers are borrowed and end with this object, so main empties the application's copy
// before releasing it; workers stays null.
Platform DesktopPlatform::Get() const {
  Platform platform;
  platform.windows = m_windows.get();
  platform.text = m_text.get();
  platform.dialogs = m_dialogs.get();
  return platform;
}

}  // namespace fw
