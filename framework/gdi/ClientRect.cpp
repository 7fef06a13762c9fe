// Client rectangles through the window driver.
#include "framework/gdi/ClientRect.h"

#include "framework/wnd/WindowDriver.h"
#include "framework/gdi/DeviceContext.h"

// Asks the current platform's window driver for the client size, emptying the rectangle first so
// that a failure leaves no stale coordinates.
BOOL GetClientRect(HWND hwnd, RECT* rect) {
  if (rect == nullptr) return FALSE;
  *rect = RECT{};
  fw::WindowDriver* windows = fw::CurrentPlatform().windows;
  SIZE size{};
  // The driver is null-checked first, as a platform may have none.
  if (windows == nullptr || !windows->GetClientSize(hwnd, &size)) return FALSE;
  *rect = RECT{0, 0, size.cx, size.cy};
  return TRUE;
}
