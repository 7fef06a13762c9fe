// The window system's numbers as the system was written against them: messages, window styles,
// system commands and metrics, virtual-key codes (wParam of key messages; letters and digits are
// their upper-case ASCII codes), dialog results, control notifications and states, message-box
// and file-dialog flags, with the values the platform gives them (stored handles, posted numbers
// and tests compare these values); and MSG, one queued message as the message loop retrieves
// it, and a timer's callback.
#pragma once

#include "framework/core/Types.h"

#include "platform/Windowing.h"

// Signed coordinates packed into an lParam, as mouse messages carry them (windowsx.h's own where
// it came first).
#ifndef GET_X_LPARAM
constexpr int GET_X_LPARAM(LPARAM lp) { return static_cast<short>(LOWORD(static_cast<std::uintptr_t>(lp))); }
constexpr int GET_Y_LPARAM(LPARAM lp) { return static_cast<short>(HIWORD(static_cast<std::uintptr_t>(lp))); }
#endif

// The framework's own message, in the range the platform's class framework keeps for itself: a
// screen-saver host asked the running show to start again from its beginning (xsecurelock sends
// SIGUSR1 when its password prompt closes). Nothing sends it on Windows.
inline constexpr UINT WM_HOSTRESTART = 0x037E;
