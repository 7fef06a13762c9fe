// Facts about the display: the primary screen's rectangle and the vertical resolution.
#pragma once

#include <X11/Xlib.h>

#include "framework/core/Types.h"

namespace fw {

// The primary RandR output's rectangle in root coordinates; the whole X screen when RandR has
// no primary output (or is absent, as on some servers). The platform's primary screen is at
// (0, 0) of its virtual screen, so the driver shifts window positions by this rectangle's origin.
RECT PrimaryScreenRect(Display* display);
// Xft.dpi from the server's resources, as desktop environments set it; 96 without one.
int ResourceDpiY(Display* display);

}  // namespace fw
