// Key symbols as virtual keys and key messages.
#include "framework/drivers/wayland/WaylandKeys.h"

#include <xkbcommon/xkbcommon-keysyms.h>

#include "framework/wnd/WindowConstants.h"

namespace fw {

namespace {

// Turns an xkb key symbol with its press or release into the window event the program reads.
// KeyMessage takes the virtual key from VirtualKeyOfKeysym, packs the key code and state bits into
// lParam and picks the system or the plain message. Nothing is kept between calls, so the caller
// has to say whether Alt is down; IsAltKey adds the Alt key's own events. Meta counts as Alt here,
// in step with the VK_MENU case below.
bool IsAltKey(xkb_keysym_t ks) {
  return ks == XKB_KEY_Alt_L || ks == XKB_KEY_Alt_R || ks == XKB_KEY_Meta_L || ks == XKB_KEY_Meta_R;
}

}  // namespace

UINT VirtualKeyOfKeysym(xkb_keysym_t ks) {
  // Both letter cases fold onto the capital's code: 'c' and 'C' each give 'A' + 2. The offsets
  // work because the symbols of each range are consecutive.
  if (ks >= XKB_KEY_a && ks <= XKB_KEY_z) return static_cast<UINT>('A' + (ks - XKB_KEY_a));
  if (ks >= XKB_KEY_A && ks <= XKB_KEY_Z) return static_cast<UINT>('A' + (ks - XKB_KEY_A));
  if (ks >= XKB_KEY_0 && ks <= XKB_KEY_9) return static_cast<UINT>('0' + (ks - XKB_KEY_0));
  if (ks >= XKB_KEY_F1 && ks <= XKB_KEY_F24) return static_cast<UINT>(VK_F1 + (ks - XKB_KEY_F1));
  if (ks >= XKB_KEY_KP_0 && ks <= XKB_KEY_KP_9) return static_cast<UINT>(VK_NUMPAD0 + (ks - XKB_KEY_KP_0));
  switch (ks) {
    case XKB_KEY_BackSpace: return VK_BACK;
    case XKB_KEY_Tab: case XKB_KEY_ISO_Left_Tab: return VK_TAB;
    case XKB_KEY_Return: case XKB_KEY_KP_Enter: return VK_RETURN;
    case XKB_KEY_Shift_L: case XKB_KEY_Shift_R: return VK_SHIFT;
    case XKB_KEY_Control_L: case XKB_KEY_Control_R: return VK_CONTROL;
    case XKB_KEY_Alt_L: case XKB_KEY_Alt_R: case XKB_KEY_Meta_L: case XKB_KEY_Meta_R: return VK_MENU;
    case XKB_KEY_Pause: return VK_PAUSE;
    case XKB_KEY_Caps_Lock: return VK_CAPITAL;
    case XKB_KEY_Escape: return VK_ESCAPE;
    case XKB_KEY_space: return VK_SPACE;
    case XKB_KEY_Prior: return VK_PRIOR;
    case XKB_KEY_Next: return VK_NEXT;
    case XKB_KEY_End: return VK_END;
    case XKB_KEY_Home: return VK_HOME;
    case XKB_KEY_Left: return VK_LEFT;
    case XKB_KEY_Up: return VK_UP;
    case XKB_KEY_Right: return VK_RIGHT;
    case XKB_KEY_Down: return VK_DOWN;
    case XKB_KEY_Insert: return VK_INSERT;
    case XKB_KEY_Delete: return VK_DELETE;
    case XKB_KEY_Super_L: return VK_LWIN;
    case XKB_KEY_Super_R: return VK_RWIN;
    case XKB_KEY_Num_Lock: return VK_NUMLOCK;
    case XKB_KEY_Scroll_Lock: return VK_SCROLL;
    default: return ks != XKB_KEY_NoSymbol ? VK_OEM_1 : 0;  // punctuation and the rest: some key
  }
}

WindowEvent KeyMessage(HWND hwnd, xkb_keysym_t ks, xkb_keycode_t keycode, bool altHeld, bool up) {
  altHeld = altHeld || IsAltKey(ks);
  // Alt, F10 and anything pressed with Alt are the platform's system keys.
  const bool system = altHeld || ks == XKB_KEY_F10;
  // These become the high word of lParam, over a repeat count that is 1 for every message. Only
  // the key code's low eight bits fit: 0x126 is sent as 0x26.
  const WORD flags = static_cast<WORD>((keycode & 0xFF) | (altHeld ? KF_ALTDOWN : 0) | (up ? (KF_UP | 0x4000) : 0));
  WindowEvent e;
  e.hwnd = hwnd;
  e.message = system ? (up ? WM_SYSKEYUP : WM_SYSKEYDOWN) : (up ? WM_KEYUP : WM_KEYDOWN);
  e.wParam = VirtualKeyOfKeysym(ks);
  e.lParam = MAKELPARAM(1, flags);
  return e;
}

}  // namespace fw
