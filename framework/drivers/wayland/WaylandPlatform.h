// The Wayland window driver's factory, without Wayland's headers.
#pragma once

#include <memory>

#include "framework/winapi/wnd/WindowDriver.h"

namespace fw {

// Connects to $WAYLAND_DISPLAY; nullptr when it names no compositor that answers, or one the
// show cannot cover the outputs of.
std::unique_ptr<WindowDriver> CreateWaylandWindowDriver();

}  // namespace fw
