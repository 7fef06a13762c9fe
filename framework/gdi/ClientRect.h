// The client rectangle of any window, own or foreign: the drawing area the show fills.
#pragma once

#include "framework/core/Types.h"

// (0, 0, width, height) of the window's client area; FALSE (and an empty rectangle) once the
// window is gone, which is also how a preview learns that its host window has been closed.
#ifndef _WIN32  // the platform's own on Windows
BOOL GetClientRect(HWND hwnd, RECT* rect);
#endif
