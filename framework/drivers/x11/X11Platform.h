// The X11 window driver's factory, without Xlib's headers (whose macros would collide with the
// framework's names in the files that choose the back ends).
#pragma once

#include <memory>

#include "framework/winapi/wnd/WindowDriver.h"

namespace fw {

// Connects to the display named (nullptr: $DISPLAY); nullptr when there is no display.
std::unique_ptr<WindowDriver> CreateX11WindowDriver(const char* displayName = nullptr);

}  // namespace fw
