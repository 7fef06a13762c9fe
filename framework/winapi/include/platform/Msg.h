// A queued message and a timer's callback, where the platform has none.
#pragma once

#include "framework/core/Types.h"

struct MSG {
  HWND hwnd = 0;
  UINT message = 0;
  WPARAM wParam = 0;
  LPARAM lParam = 0;
  DWORD time = 0;  // milliseconds of the window system's clock when it was queued
  POINT pt;
};

// A timer's callback; the system passes none, so WM_TIMER reaches the window's handler.
using TIMERPROC = void (*)(HWND, UINT, UINT_PTR, DWORD);
