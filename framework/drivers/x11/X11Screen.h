// Facts about the display: the primary screen's rectangle and the vertical resolution.
#pragma once

#include <X11/Xlib.h>

#include <vector>

#include "framework/core/Types.h"

namespace fw {

// The primary monitor's rectangle in root coordinates: the RandR 1.5 monitor marked primary, else
// the primary RandR output's, else the whole X screen (no primary, or no RandR as on some
// servers). The platform's primary screen is at (0, 0) of its virtual screen, so the driver
// shifts window positions by this rectangle's origin.
RECT PrimaryScreenRect(Display* display);
// The RandR 1.5 monitors that the primary rectangle does not cover, which a full-screen saver
// covers black; none without RandR 1.5.
std::vector<RECT> OtherMonitorRects(Display* display, const RECT& primary);
// Xft.dpi from the server's resources, as desktop environments set it; 96 without one.
int ResourceDpiY(Display* display);

}  // namespace fw
