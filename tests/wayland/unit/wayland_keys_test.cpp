// Keys on Wayland make the messages they make on X11: the same virtual key for every key symbol
// (X and XKB number them alike), and the same system keys (Alt, F10, Alt-chords).
#include <gtest/gtest.h>
#include <xkbcommon/xkbcommon-keysyms.h>

#include "framework/drivers/wayland/WaylandKeys.h"
#include "framework/drivers/x11/X11Input.h"
#include "framework/wnd/WindowConstants.h"

namespace {

// Holds the Wayland key code to the X11 one, then to a table of expected messages. The sweep asks
// both drivers for the virtual key of each symbol in two ranges and reports a mismatch count with
// the first culprit, so a broken mapping gives one failure. The parameterised test builds one
// event per KeyCase and takes its lParam apart.
TEST(WaylandKeys, EveryKeySymbolGivesTheVirtualKeyItGivesOnX11) {
  int differ = 0;
  xkb_keysym_t first = 0;
  auto check = [&](xkb_keysym_t ks) {
    // The short circuit lets differ++ run only on a mismatch, so first keeps the earliest one.
    if (fw::VirtualKeyOfKeysym(ks) != fw::VirtualKeyOf(ks) && differ++ == 0) first = ks;
  };
  for (xkb_keysym_t ks = 0; ks < 0x10000; ++ks) check(ks);
  for (xkb_keysym_t ks = 0x1008FF00; ks < 0x1008FFFF; ++ks) check(ks);  // the XF86 keys
  EXPECT_EQ(differ, 0) << "first at keysym 0x" << std::hex << first;
}

struct KeyCase {
  const char* name;
  xkb_keysym_t keysym;
  bool alt, up;
  UINT message;
  UINT vk;
};
// GoogleTest finds this by argument-dependent lookup, so it must stay in KeyCase's namespace.
void PrintTo(const KeyCase& c, std::ostream* os) { *os << c.name; }

class WaylandKeyMessage : public ::testing::TestWithParam<KeyCase> {};

TEST_P(WaylandKeyMessage, IsTheOneX11Makes) {
  const KeyCase& c = GetParam();
  const fw::WindowEvent e = fw::KeyMessage(0x1200, c.keysym, 38, c.alt, c.up);
  EXPECT_EQ(e.hwnd, HWND(0x1200));
  EXPECT_EQ(e.message, c.message);
  EXPECT_EQ(e.wParam, c.vk);
  const WORD flags = HIWORD(e.lParam);
  EXPECT_EQ(LOWORD(e.lParam), 1);
  EXPECT_EQ(flags & 0xFF, 38);
  // Alt's own press carries the Alt-down bit although its row passes alt as false; F10 is a system
  // key without that bit.
  EXPECT_EQ((flags & KF_ALTDOWN) != 0, c.alt || c.keysym == XKB_KEY_Alt_L) << std::hex << flags;
  EXPECT_EQ((flags & KF_UP) != 0, c.up);
}

// The names become test name suffixes, so they must be unique and free of spaces.
INSTANTIATE_TEST_SUITE_P(
    Keys, WaylandKeyMessage,
    ::testing::Values(KeyCase{"Letter", XKB_KEY_a, false, false, WM_KEYDOWN, 'A'},
                      KeyCase{"LetterUp", XKB_KEY_a, false, true, WM_KEYUP, 'A'},
                      KeyCase{"Escape", XKB_KEY_Escape, false, false, WM_KEYDOWN, VK_ESCAPE},
                      KeyCase{"Alt", XKB_KEY_Alt_L, false, false, WM_SYSKEYDOWN, VK_MENU},
                      KeyCase{"F10", XKB_KEY_F10, false, false, WM_SYSKEYDOWN, VK_F10},
                      KeyCase{"AltChord", XKB_KEY_x, true, false, WM_SYSKEYDOWN, 'X'},
                      KeyCase{"AltChordUp", XKB_KEY_x, true, true, WM_SYSKEYUP, 'X'},
                      KeyCase{"NoSymbol", XKB_KEY_NoSymbol, false, false, WM_KEYDOWN, 0}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
