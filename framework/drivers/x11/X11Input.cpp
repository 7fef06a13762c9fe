// X input events as the platform's window messages.
#include "framework/drivers/x11/X11Input.h"

#include <X11/XKBlib.h>
#include <X11/keysym.h>

#include "framework/wnd/WindowConstants.h"

namespace fw {

namespace {

// Several bits can be set at once: Button1Mask with ShiftMask gives MK_LBUTTON | MK_SHIFT.
// Modifiers without an MK_ flag here, such as Alt, are dropped.
WPARAM MouseKeyState(unsigned state) {
  WPARAM mk = 0;
  if (state & Button1Mask) mk |= MK_LBUTTON;
  if (state & Button2Mask) mk |= MK_MBUTTON;
  if (state & Button3Mask) mk |= MK_RBUTTON;
  if (state & ShiftMask) mk |= MK_SHIFT;
  if (state & ControlMask) mk |= MK_CONTROL;
  return mk;
}

// These are the same four keysyms that VirtualKeyOf turns into VK_MENU; keep the two lists in
// step.
bool IsAltKey(KeySym ks) { return ks == XK_Alt_L || ks == XK_Alt_R || ks == XK_Meta_L || ks == XK_Meta_R; }

}  // namespace

// Letters of either case give the upper-case code, so XK_c and XK_C both become 'C'. The range
// checks rely on both numberings running without gaps: XK_F10 is VK_F1 + 9. Only a keysym of 0
// gives 0.
UINT VirtualKeyOf(KeySym ks) {
  if (ks >= XK_a && ks <= XK_z) return static_cast<UINT>('A' + (ks - XK_a));
  if (ks >= XK_A && ks <= XK_Z) return static_cast<UINT>('A' + (ks - XK_A));
  if (ks >= XK_0 && ks <= XK_9) return static_cast<UINT>('0' + (ks - XK_0));
  if (ks >= XK_F1 && ks <= XK_F24) return static_cast<UINT>(VK_F1 + (ks - XK_F1));
  if (ks >= XK_KP_0 && ks <= XK_KP_9) return static_cast<UINT>(VK_NUMPAD0 + (ks - XK_KP_0));
  switch (ks) {
    case XK_BackSpace: return VK_BACK;
    case XK_Tab: case XK_ISO_Left_Tab: return VK_TAB;
    case XK_Return: case XK_KP_Enter: return VK_RETURN;
    case XK_Shift_L: case XK_Shift_R: return VK_SHIFT;
    case XK_Control_L: case XK_Control_R: return VK_CONTROL;
    case XK_Alt_L: case XK_Alt_R: case XK_Meta_L: case XK_Meta_R: return VK_MENU;
    case XK_Pause: return VK_PAUSE;
    case XK_Caps_Lock: return VK_CAPITAL;
    case XK_Escape: return VK_ESCAPE;
    case XK_space: return VK_SPACE;
    case XK_Prior: return VK_PRIOR;
    case XK_Next: return VK_NEXT;
    case XK_End: return VK_END;
    case XK_Home: return VK_HOME;
    case XK_Left: return VK_LEFT;
    case XK_Up: return VK_UP;
    case XK_Right: return VK_RIGHT;
    case XK_Down: return VK_DOWN;
    case XK_Insert: return VK_INSERT;
    case XK_Delete: return VK_DELETE;
    case XK_Super_L: return VK_LWIN;
    case XK_Super_R: return VK_RWIN;
    case XK_Num_Lock: return VK_NUMLOCK;
    case XK_Scroll_Lock: return VK_SCROLL;
    default: return ks ? VK_OEM_1 : 0;  // punctuation and the rest: some key, all the same to a saver
  }
}

// Use out only after a true return: an unhandled button has already filled hwnd, lParam and wParam
// when false comes back.
bool TranslateInput(XEvent& ev, POINT origin, WindowEvent* out) {
  switch (ev.type) {
    case KeyPress:
    case KeyRelease: {
      // Index 0 takes the keysym without Shift, so Shift+1 still arrives as XK_1 and becomes '1':
      // the message names the key, not the character.
      KeySym ks = XLookupKeysym(&ev.xkey, 0);
      // X reports the modifiers as they were just before the event, so Alt's own press lacks
      // Mod1Mask and has to be recognised by its keysym.
      bool altHeld = (ev.xkey.state & Mod1Mask) != 0 || IsAltKey(ks);
      // Alt, F10 and anything pressed with Alt are the platform's system keys.
      bool system = altHeld || ks == XK_F10;
      bool up = ev.type == KeyRelease;
      // These flags become the high word of lParam, above a repeat count of 1. Releasing keycode
      // 38 without Alt gives 0x0026 | 0x8000 | 0x4000 = 0xC026.
      WORD flags = static_cast<WORD>((ev.xkey.keycode & 0xFF) | (altHeld ? KF_ALTDOWN : 0) | (up ? (KF_UP | 0x4000) : 0));
      out->hwnd = ev.xkey.window;
      out->message = system ? (up ? WM_SYSKEYUP : WM_SYSKEYDOWN) : (up ? WM_KEYUP : WM_KEYDOWN);
      out->wParam = VirtualKeyOf(ks);
      out->lParam = MAKELPARAM(1, flags);
      return true;
    }
    case ButtonPress:
    case ButtonRelease: {
      const XButtonEvent& b = ev.xbutton;
      bool down = ev.type == ButtonPress;
      out->hwnd = b.window;
      out->lParam = MAKELPARAM(b.x, b.y);
      out->wParam = MouseKeyState(b.state);
      switch (b.button) {
        case Button1: out->message = down ? WM_LBUTTONDOWN : WM_LBUTTONUP; return true;
        case Button2: out->message = down ? WM_MBUTTONDOWN : WM_MBUTTONUP; return true;
        case Button3: out->message = down ? WM_RBUTTONDOWN : WM_RBUTTONUP; return true;
        case Button4: case Button5: case 6: case 7: {
          if (!down) return false;  // a wheel notch is one press
          // Buttons 6 and 7 share the message of 4 and 5, with 4 and 6 positive. The delta travels
          // in wParam's high word, so a negative one must be read back as a signed 16-bit value.
          int delta = (b.button == Button4 || b.button == 6) ? WHEEL_DELTA : -WHEEL_DELTA;
          out->message = WM_MOUSEWHEEL;
          out->wParam = MAKEWPARAM(static_cast<int>(MouseKeyState(b.state)), delta);
          // The wheel reports screen coordinates.
          out->lParam = MAKELPARAM(b.x_root - origin.x, b.y_root - origin.y);
          return true;
        }
        default: return false;
      }
    }
    case MotionNotify:
      out->hwnd = ev.xmotion.window;
      out->message = WM_MOUSEMOVE;
      out->wParam = MouseKeyState(ev.xmotion.state);
      out->lParam = MAKELPARAM(ev.xmotion.x, ev.xmotion.y);
      return true;
    default:
      return false;
  }
}

}  // namespace fw
