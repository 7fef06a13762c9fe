// Wayland keyboard input as the platform's key messages: key symbols through xkbcommon, the same
// virtual keys and system keys (Alt, F10, Alt-chords) as on X11.
#pragma once

#include <xkbcommon/xkbcommon.h>

#include "framework/winapi/wnd/WindowDriver.h"

namespace fw {

// The platform's virtual-key code of a key symbol; 0 for none.
UINT VirtualKeyOfKeysym(xkb_keysym_t keysym);
// The message of a key press or release: `keysym` the key's symbol at level one of its layout,
// `keycode` the XKB key code, `altHeld` whether Alt is down.
WindowEvent KeyMessage(HWND hwnd, xkb_keysym_t keysym, xkb_keycode_t keycode, bool altHeld, bool up);

}  // namespace fw
