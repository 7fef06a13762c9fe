// The window system's plain functions as the system calls them: posting messages, timers,
// screen metrics, the cursor, titles, walking the top-level windows, client rectangles, window
// classes.
#pragma once

#include "framework/core/Types.h"
#include "framework/wnd/WindowConstants.h"

#include "platform/Windowing.h"

namespace fw {
class WindowDriver;
// The window driver of the running application, or nullptr when there is none.
WindowDriver* WindowSystem();
}  // namespace fw

// Makes this process the one holder of `role` on its screen, as a newer instance takes over from
// an older one: every window of the older process gets WM_CLOSE, also one it has not made yet.
// FALSE when an instance that started later holds it or held it (or there is no window system).
BOOL AfxClaimDisplayRole(LPCSTR role);
// Whether this process still holds `role`: FALSE once a newer instance has taken it.
BOOL AfxHoldsDisplayRole(LPCSTR role);

// A window class with the given style, cursor (NULL: no cursor), background brush and icon; the
// name is valid for the life of the application.
LPCTSTR AfxRegisterWndClass(UINT nClassStyle, HCURSOR hCursor = nullptr, HBRUSH hbrBackground = nullptr,
                            HICON hIcon = nullptr);
