// X input events as the platform's window messages: keys (system keys for Alt, F10 and
// Alt-chords), buttons 1-3, the wheel as buttons 4-7, pointer motion.
#pragma once

#include <X11/Xlib.h>

#include <vector>

#include "framework/winapi/wnd/WindowDriver.h"

namespace fw {

// The message for a key, button or motion event on an own window; false for events that make
// none (button releases of the wheel, extra buttons). `origin` is the primary screen's origin,
// which screen coordinates are relative to.
bool TranslateInput(XEvent& event, POINT origin, WindowEvent* out);
// The platform's virtual-key code of an X key symbol; 0 for keys it has none for.
UINT VirtualKeyOf(KeySym keysym);

}  // namespace fw
