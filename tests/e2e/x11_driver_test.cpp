// The X11 window driver against a real (private) X server: input translation, the top-level walk
// through window-manager frames, titles, close requests and vanished windows.
#include <gtest/gtest.h>

#include <X11/Xatom.h>
#include <X11/Xutil.h>
#include <X11/keysym.h>
#include <cstdlib>

#include "framework/drivers/x11/X11Input.h"
#include "framework/drivers/x11/X11WindowDriver.h"
#include "framework/wnd/WindowConstants.h"
#include "tests/e2e/support/XClient.h"
#include "tests/e2e/support/WaitUntil.h"
#include "tests/e2e/support/XvfbServer.h"

namespace {

// Drives the X11 window driver over two connections to one private server: the driver's own, and a
// test client that plays the other programs. The input tests hand-build XEvents and pass them
// straight to TranslateInput, so nothing travels through the server. The others make windows
// through one side, act on them through the other and read back titles, sizes or screen pixels.
// Requests are buffered per connection, so one side has to be flushed or synced before the other
// can rely on seeing its effect.
class X11DriverTest : public ::testing::Test {
protected:
  X11DriverTest() : client(server.Display()) {
    // Open takes no display name, so DISPLAY must name the private server before the call.
    setenv("DISPLAY", server.Display().c_str(), 1);
    driver = fw::X11WindowDriver::Open();
  }
  Display* dpy() { return client.Raw(); }

  // The keycode comes from the server's keyboard map, so Shift shows in state and not in the key.
  // The window id is an arbitrary number that the test expects back as hwnd; no such window is
  // created.
  XEvent Key(KeySym ks, unsigned state, bool press = true) {
    XEvent ev{};
    ev.xkey.type = press ? KeyPress : KeyRelease;
    ev.xkey.display = dpy();
    ev.xkey.window = 0x1234;
    ev.xkey.keycode = XKeysymToKeycode(dpy(), ks);
    ev.xkey.state = state;
    return ev;
  }
  XEvent Button(unsigned button, bool press = true) {
    XEvent ev{};
    ev.xbutton.type = press ? ButtonPress : ButtonRelease;
    ev.xbutton.display = dpy();
    ev.xbutton.window = 0x1234;
    ev.xbutton.button = button;
    // Window and root coordinates differ on purpose, so a result shows which pair was used: 7, 9
    // for client messages, and 130 - 100 = 30, 80 - 50 = 30 for the wheel.
    ev.xbutton.x = 7;
    ev.xbutton.y = 9;
    ev.xbutton.x_root = 130;
    ev.xbutton.y_root = 80;
    return ev;
  }

  // Declaration order matters: the server must run before the client connects to it, and because
  // members are destroyed in reverse, both connections go before the server does.
  e2e::XvfbServer server{320, 240};
  e2e::XClient client;
  std::unique_ptr<fw::X11WindowDriver> driver;
};

// F10 and Alt count as system keys with no modifier held, F4 only together with Mod1Mask; Shift
// and Control leave a key an ordinary one.
TEST_F(X11DriverTest, KeysAreKeyDownExceptAltF10AndAltChords) {
  struct Case {
    KeySym ks;
    unsigned state;
    bool press;
    UINT message;
    UINT vk;
  } cases[] = {
      {XK_a, 0, true, WM_KEYDOWN, 'A'},
      {XK_A, ShiftMask, true, WM_KEYDOWN, 'A'},
      {XK_Escape, 0, true, WM_KEYDOWN, VK_ESCAPE},
      {XK_F4, 0, true, WM_KEYDOWN, VK_F4},
      {XK_F10, 0, true, WM_SYSKEYDOWN, VK_F10},
      {XK_Alt_L, 0, true, WM_SYSKEYDOWN, VK_MENU},
      {XK_x, Mod1Mask, true, WM_SYSKEYDOWN, 'X'},
      {XK_F4, Mod1Mask, true, WM_SYSKEYDOWN, VK_F4},
      {XK_a, ControlMask, true, WM_KEYDOWN, 'A'},
      {XK_a, 0, false, WM_KEYUP, 'A'},
      {XK_Alt_L, Mod1Mask, false, WM_SYSKEYUP, VK_MENU},
  };
  for (const Case& c : cases) {
    XEvent ev = Key(c.ks, c.state, c.press);
    // XKeysymToKeycode gives 0 for a symbol that no key carries, which would make the rest of the
    // case meaningless.
    ASSERT_NE(ev.xkey.keycode, 0u) << XKeysymToString(c.ks);
    fw::WindowEvent out;
    ASSERT_TRUE(fw::TranslateInput(ev, POINT{0, 0}, &out)) << XKeysymToString(c.ks);
    EXPECT_EQ(out.hwnd, 0x1234u);
    EXPECT_EQ(out.message, c.message) << XKeysymToString(c.ks) << " state " << c.state;
    EXPECT_EQ(out.wParam, c.vk) << XKeysymToString(c.ks);
    WORD flags = HIWORD(static_cast<std::uintptr_t>(out.lParam));
    // X reports the modifiers as they were just before the event, so Alt's own press arrives with
    // state 0 and needs the extra condition. Its release still carries Mod1Mask.
    EXPECT_EQ((flags & KF_ALTDOWN) != 0, (c.state & Mod1Mask) != 0 || c.ks == XK_Alt_L) << XKeysymToString(c.ks);
    EXPECT_EQ((flags & KF_UP) != 0, !c.press);
    EXPECT_EQ(LOWORD(static_cast<std::uintptr_t>(out.lParam)), 1);  // repeat count
  }
}

// X reports wheel notches as presses and releases of buttons 4 to 7. Just the press may yield a
// message, or a notch would count twice. Buttons 6 and 7 are expected to act like 4 and 5.
TEST_F(X11DriverTest, ButtonsAndWheel) {
  struct Case {
    unsigned button;
    bool press;
    bool makesMessage;
    UINT message;
    int delta;
  } cases[] = {
      {1, true, true, WM_LBUTTONDOWN, 0}, {2, true, true, WM_MBUTTONDOWN, 0}, {3, true, true, WM_RBUTTONDOWN, 0},
      {1, false, true, WM_LBUTTONUP, 0},  {3, false, true, WM_RBUTTONUP, 0},  {4, true, true, WM_MOUSEWHEEL, 120},
      {5, true, true, WM_MOUSEWHEEL, -120}, {6, true, true, WM_MOUSEWHEEL, 120}, {7, true, true, WM_MOUSEWHEEL, -120},
      {4, false, false, 0, 0},            {8, true, false, 0, 0},
  };
  for (const Case& c : cases) {
    XEvent ev = Button(c.button, c.press);
    fw::WindowEvent out;
    ASSERT_EQ(fw::TranslateInput(ev, POINT{100, 50}, &out), c.makesMessage) << "button " << c.button;
    if (!c.makesMessage) continue;
    EXPECT_EQ(out.message, c.message) << "button " << c.button;
    if (c.message == WM_MOUSEWHEEL) {
      // HIWORD is unsigned: a delta of -120 is stored as 0xFF88, or 65416, and the cast to short
      // restores the sign.
      EXPECT_EQ(static_cast<short>(HIWORD(out.wParam)), c.delta);
      // Screen coordinates, relative to the primary screen's origin (100, 50).
      EXPECT_EQ(GET_X_LPARAM(out.lParam), 30);
      EXPECT_EQ(GET_Y_LPARAM(out.lParam), 30);
    } else {  // client coordinates
      EXPECT_EQ(GET_X_LPARAM(out.lParam), 7);
      EXPECT_EQ(GET_Y_LPARAM(out.lParam), 9);
    }
  }
}

TEST_F(X11DriverTest, WalkFindsTheTitledClientInsideAFrameAndReadsBothTitleForms) {
  ASSERT_TRUE(driver);
  Window root = DefaultRootWindow(dpy());
  // A window manager's frame: no WM_STATE itself, the client a level down.
  Window frame = XCreateSimpleWindow(dpy(), root, 0, 0, 100, 80, 0, 0, 0);
  // This local hides the fixture's client; dpy() still reaches the connection through the member.
  Window client = XCreateSimpleWindow(dpy(), frame, 0, 20, 100, 60, 0, 0, 0);
  Atom wmState = XInternAtom(dpy(), "WM_STATE", False);
  // Xlib takes format 32 data as an array of long, even where long has 64 bits, so a 32-bit
  // element type would be misread.
  long state[2] = {1, 0};
  XChangeProperty(dpy(), client, wmState, wmState, 32, PropModeReplace, reinterpret_cast<unsigned char*>(state), 2);
  // XStoreName sets WM_NAME alone, while the bare window below gets just _NET_WM_NAME, so each
  // title lookup depends on a different property.
  XStoreName(dpy(), client, "Framed");
  // A bare top-level window with only the UTF-8 title, created last: the top of the stacking order.
  Window bare = XCreateSimpleWindow(dpy(), root, 0, 0, 10, 10, 0, 0, 0);
  Atom netName = XInternAtom(dpy(), "_NET_WM_NAME", False), utf8 = XInternAtom(dpy(), "UTF8_STRING", False);
  XChangeProperty(dpy(), bare, netName, utf8, 8, PropModeReplace, reinterpret_cast<const unsigned char*>("Bare"), 4);
  XSync(dpy(), False);

  std::vector<HWND> walk;
  for (HWND h = driver->FirstTopLevelWindow(); h; h = driver->NextTopLevelWindow(h)) walk.push_back(h);
  // Guards the two index accesses below; a zero handle ends the walk.
  ASSERT_GE(walk.size(), 2u);
  EXPECT_EQ(walk[0], bare);
  EXPECT_EQ(walk[1], client);  // the frame is walked as its client
  CString title;
  ASSERT_TRUE(driver->GetWindowTitle(bare, &title));
  EXPECT_EQ(title, "Bare");
  ASSERT_TRUE(driver->GetWindowTitle(client, &title));
  EXPECT_EQ(title, "Framed");

  XDestroyWindow(dpy(), bare);
  // The server must have destroyed the window before the driver asks about it on its own
  // connection, or the calls below could still succeed.
  XSync(dpy(), False);
  EXPECT_FALSE(driver->GetWindowTitle(bare, &title));  // gone: an error caught, not an exit
  SIZE size;
  EXPECT_FALSE(driver->GetClientSize(bare, &size));
  RECT shown;
  EXPECT_FALSE(driver->BeginDraw(bare, &size, &shown));
}

TEST_F(X11DriverTest, CloseRequestOnlyToWindowsThatTakeIt) {
  ASSERT_TRUE(driver);
  Window takes = client.CreateHost(50, 50, "takes");
  // A plain window has no WM_PROTOCOLS property, so it never announces that it accepts
  // WM_DELETE_WINDOW.
  Window refuses = XCreateSimpleWindow(dpy(), DefaultRootWindow(dpy()), 0, 0, 10, 10, 0, 0, 0);
  XSync(dpy(), False);
  EXPECT_TRUE(driver->PostCloseToForeignWindow(takes));
  EXPECT_FALSE(driver->PostCloseToForeignWindow(refuses));
  EXPECT_FALSE(driver->PostCloseToForeignWindow(0x7ffff0));  // no such window
  // The request reaches the client asynchronously through the server. The wait's result is not
  // used, since the count checked next fails the test if nothing came.
  e2e::WaitUntil(10000, [&] { return client.CloseRequestsReceived() != 0; });
  EXPECT_EQ(client.CloseRequestsReceived(), 1);
}

TEST_F(X11DriverTest, PresentsIntoAForeignWindow) {
  ASSERT_TRUE(driver);
  Window host = client.CreateHost(40, 30, "host");
  SIZE size;
  ASSERT_TRUE(driver->GetClientSize(host, &size));
  EXPECT_EQ(size.cx, 40);
  EXPECT_EQ(size.cy, 30);
  SIZE area;
  RECT shown;
  ASSERT_TRUE(driver->BeginDraw(host, &area, &shown));
  ASSERT_EQ(area.cx, 40);
  ASSERT_EQ(area.cy, 30);
  EXPECT_EQ(shown.right - shown.left, 40);
  driver->FillRect(host, RECT{0, 0, 40, 30}, RGB(0, 255, 0));
  // Pixels put at a rectangle inside the window: the fill stays around them.
  const RECT put{0, 0, 36, 30};
  fw::Surface s;
  ASSERT_TRUE(driver->PixelsFor(host, put, &s));
  ASSERT_EQ(s.width, 36);
  ASSERT_EQ(s.height, 30);
  // Surface pixels are 0xRRGGBB: columns 0 to 19 become red and 20 to 35 blue.
  for (int y = 0; y < s.height; ++y)
    for (int x = 0; x < s.width; ++x) s.Row(y)[x] = x < 20 ? 0xFF0000 : 0x0000FF;
  driver->PutPixels(host, put);
  driver->EndDraw(host);
  std::vector<fw::WindowEvent> none;
  driver->WaitForEvents(0, none);  // flushes
  XSync(dpy(), False);
  auto pixels = client.Capture(10, 10, 40, 30);  // where the host sits on the screen
  ASSERT_EQ(pixels.size(), 40u * 30u);
  // The index is y * width + x, so these read row 5 at columns 3, 30 and 38: the red part, the
  // blue part and the fill beyond the put pixels.
  EXPECT_EQ(pixels[5 * 40 + 3], 0xFF0000u);
  EXPECT_EQ(pixels[5 * 40 + 30], 0x0000FFu);
  EXPECT_EQ(pixels[5 * 40 + 38], 0x00FF00u);
}

}  // namespace

// The driver knows what its own window shows: a fill of the colour it shows already is sent only
// over what was drawn otherwise since and over what the server repainted with the background (an
// exposure). Another client's paint, which the driver cannot know of, shows what was not sent.
TEST_F(X11DriverTest, AFillOfTheShownColourCoversOnlyWhatWasDrawnOrExposedSince) {
  ASSERT_TRUE(driver);
  fw::WindowCreateParams p;
  p.style = WS_POPUP | WS_VISIBLE;
  p.width = 100;
  p.height = 80;
  const HWND w = driver->CreateOwnWindow(p);
  ASSERT_NE(w, 0u);
  std::vector<fw::WindowEvent> events;
  // A failed ASSERT in here leaves just the lambda; the test itself goes on to the pixel checks.
  const auto fillAll = [&] {
    SIZE area;
    RECT shown;
    ASSERT_TRUE(driver->BeginDraw(w, &area, &shown));
    driver->FillRect(w, RECT{0, 0, 100, 80}, RGB(255, 0, 0));
    driver->EndDraw(w);
    driver->WaitForEvents(0, events);  // flushes, and reads what the server reported
    // Waits on the driver's own connection until the server has carried out the fill, so that a
    // capture over the other connection sees it.
    XSync(driver->GetDisplay(), False);
  };
  // Reads screen positions, while the drawing uses window positions; the test needs the window at
  // the screen's origin for the two to agree.
  const auto at = [&](int x, int y) { return client.Capture(x, y, 1, 1)[0]; };
  fillAll();
  // RGB keeps red in its low byte, whereas captured pixels have it in the high one, so RGB(255, 0,
  // 0) reads back as 0xFF0000.
  ASSERT_EQ(at(7, 7), 0xFF0000u);

  // Green paint from the other connection marks 5 to 9 in both directions. It works as a probe: a
  // later red fill sent over (7, 7) would erase it.
  GC gc = XCreateGC(dpy(), w, 0, nullptr);
  XSetForeground(dpy(), gc, 0x00FF00);
  XFillRectangle(dpy(), w, gc, 5, 5, 5, 5);
  XFreeGC(dpy(), gc);
  XSync(dpy(), False);
  // Pixels the driver put itself, then a window over ours that goes away again.
  SIZE area;
  RECT shown;
  ASSERT_TRUE(driver->BeginDraw(w, &area, &shown));
  const RECT put{20, 20, 30, 30};
  fw::Surface s;
  ASSERT_TRUE(driver->PixelsFor(w, put, &s));
  for (int y = 0; y < s.height; ++y)
    for (int x = 0; x < s.width; ++x) s.Row(y)[x] = 0x0000FF;
  driver->PutPixels(w, put);
  driver->EndDraw(w);
  driver->WaitForEvents(0, events);
  XSync(driver->GetDisplay(), False);
  // Covers x 50 to 69 and y 40 to 59, which includes the probe at (60, 50) but misses the put
  // pixels at 20 to 29.
  Window over = client.CreateHost(20, 20, "over", 50, 40);
  XDestroyWindow(dpy(), over);
  XSync(dpy(), False);
  ASSERT_EQ(at(25, 25), 0x0000FFu);
  ASSERT_EQ(at(60, 50), 0x000000u) << "the server repaints the background where the other window was";
  // The exposure arrives asynchronously. Several rounds let the driver read it before the next
  // fill; otherwise it would still take that area to be red and leave it out.
  for (int i = 0; i < 5; ++i) driver->WaitForEvents(20, events);

  fillAll();
  EXPECT_EQ(at(7, 7), 0x00FF00u) << "the fill was sent where the window showed its colour already";
  EXPECT_EQ(at(25, 25), 0xFF0000u) << "what the driver put was not filled again";
  EXPECT_EQ(at(60, 50), 0xFF0000u) << "what the server repainted was not filled again";
  // Neither drawn over nor exposed, so this point is red whether or not the second fill reached
  // it.
  EXPECT_EQ(at(90, 70), 0xFF0000u);
  driver->DestroyWindow(w);
}
