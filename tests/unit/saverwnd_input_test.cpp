// The saver window's input rules, timer and life on the headless window system: what closes it,
// what does not, the mouse rule, the swallowed screen-saver command, the bounded timer retry.
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "framework/wnd/WindowConstants.h"
#include "framework/wnd/WindowFunctions.h"
#include "saver/SaverWnd.h"
#include "tests/unit/support/HeadlessApp.h"

namespace {

using test::HeadlessApp;
using test::Input;

// A saver window that reports its ticks and its deletion.
class ProbeWnd : public CSaverWnd {
public:
  // The results go through pointers to variables outside the window, because the window deletes
  // itself and could not be asked afterwards. `seen` may be null when the messages do not matter.
  ProbeWnd(int* ticks, bool* deleted, std::vector<UINT>* seen) : m_ticks(ticks), m_deleted(deleted), m_seen(seen) {}
  ~ProbeWnd() override { *m_deleted = true; }
  void Tick() override { ++*m_ticks; }
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
    // Recorded before the base class handles the message, so the list is in order of arrival: a
    // message sent from within the handling comes after the one that caused it.
    if (m_seen) m_seen->push_back(message);
    // The handle and the timer identifier are copied first, since handling the destruction may
    // clear both members.
    const HWND h = m_hWnd;
    const UINT id = m_nTimerId;
    // At WM_NCDESTROY this call may delete the object. After it, members may be read only for
    // other messages, which the test for WM_DESTROY ahead of m_timerAfterDestroy ensures.
    LRESULT r = CSaverWnd::WindowProc(message, wParam, lParam);
    // The window's own destroy handling kills its timer, before the framework drops what is left.
    if (message == WM_DESTROY && m_timerAfterDestroy) *m_timerAfterDestroy = AfxGetApp()->Ui().Timers().Has(h, id);
    return r;
  }
  bool* m_timerAfterDestroy = nullptr;

private:
  int* m_ticks;
  bool* m_deleted;
  std::vector<UINT>* m_seen;
};

class SaverWndTest : public ::testing::Test {
protected:
  // Creates the saver as the main window, the way the application does.
  HWND Start(HWND host = 0) {
    // Never deleted by the fixture: once created, the window deletes itself after its last
    // message, and `wnd` must not be used after that.
    wnd = new ProbeWnd(&ticks, &deleted, &seen);
    wnd->m_timerAfterDestroy = &timerAfterDestroy;
    // Zero asks for the full-screen saver, any other value for a preview. It has to be set before
    // CreateSaver, which chooses the window style by it.
    wnd->m_hHost = host;
    EXPECT_TRUE(wnd->CreateSaver());
    // Being the main window is what makes its closing end the message loop, which the tests see as
    // LoopState::Quit.
    t.app.m_pMainWnd = wnd;
    return wnd->m_hWnd;
  }
  // Both are asked, because the window handle and the C++ object end at different moments.
  bool Alive(HWND h) { return IsWindow(h) && !deleted; }

  int ticks = 0;
  bool deleted = false;
  // Starts as true, so a false at the end can only come from the probe's look at the timers during
  // WM_DESTROY.
  bool timerAfterDestroy = true;
  std::vector<UINT> seen;
  ProbeWnd* wnd = nullptr;
  HeadlessApp<> t;  // last: the windows it destroys at the end still report into the above
};

TEST_F(SaverWndTest, FullScreenWindowIsBlackVisibleBorderlessAndWithoutCursor) {
  // Set before Start, because the window takes its size from the screen when it is created.
  t.driver.SetScreenSize(1280, 800);
  HWND h = Start();
  const fw::HeadlessWindow* w = t.driver.Window(h);
  ASSERT_NE(w, nullptr);
  EXPECT_EQ(w->style, WS_POPUP | WS_VISIBLE);
  EXPECT_EQ(w->exStyle, 0u);
  EXPECT_EQ(w->x, 0);
  EXPECT_EQ(w->y, 0);
  EXPECT_EQ(w->width, 1280);
  EXPECT_EQ(w->height, 800);
  EXPECT_EQ(w->background, RGB(0, 0, 0));
  EXPECT_TRUE(w->hideCursor);
  EXPECT_TRUE(w->visible);
  EXPECT_EQ(w->title, "");
  EXPECT_EQ(wnd->m_nTimerId, 1u);
}

TEST_F(SaverWndTest, PreviewWindowIsHidden) {
  HWND h = Start(0x1234);
  ASSERT_NE(t.driver.Window(h), nullptr);
  // The style lacks WS_VISIBLE, so the preview window is never shown at creation.
  EXPECT_EQ(t.driver.Window(h)->style, WS_POPUP);
  EXPECT_FALSE(t.driver.Window(h)->visible);
}

TEST_F(SaverWndTest, EveryTimerPeriodCallsTickOnce) {
  Start();
  // The period is 100. At 99 nothing is due, one more gives the first tick, and a jump of 1000
  // gives ten more, 11 in all: periods that pass together are not merged into one tick.
  EXPECT_EQ(t.AdvanceAndPump(99), fw::LoopState::Idle);
  EXPECT_EQ(ticks, 0);
  t.AdvanceAndPump(1);
  EXPECT_EQ(ticks, 1);
  t.AdvanceAndPump(1000);
  EXPECT_EQ(ticks, 11);
}

// One input message, used both for the inputs that close the saver and for those that must not.
// `name` becomes part of the test's name, so it may hold only letters, digits and underscores.
struct CloseCase {
  const char* name;
  UINT message;
  WPARAM wParam;
  LPARAM lParam;
};

class SaverCloseTest : public SaverWndTest, public ::testing::WithParamInterface<CloseCase> {};

TEST_P(SaverCloseTest, ClosesAtOnce) {
  HWND h = Start();
  // Inject only queues the input; the window gets it in Pump.
  t.driver.Inject(Input(h, GetParam().message, GetParam().wParam, GetParam().lParam));
  EXPECT_EQ(t.Pump(), fw::LoopState::Quit);
  EXPECT_FALSE(IsWindow(h));
  EXPECT_TRUE(deleted);
  // The application's pointer must be cleared as well, or it would refer to the deleted window.
  EXPECT_EQ(t.app.m_pMainWnd, nullptr);
  EXPECT_EQ(t.driver.Window(h), nullptr);  // gone from the screen too
}

// The wheel's turn is the signed high word of wParam, so both directions are tried: -120 is stored
// there as 0xFF88. For Alt+F4 the low word of lParam is the repeat count 1 and the high word
// carries the flag for a held Alt key.
INSTANTIATE_TEST_SUITE_P(Input, SaverCloseTest,
                         ::testing::Values(CloseCase{"Key", WM_KEYDOWN, 'A', 1},
                                           CloseCase{"Escape", WM_KEYDOWN, VK_ESCAPE, 1},
                                           CloseCase{"LeftButton", WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(5, 5)},
                                           CloseCase{"MiddleButton", WM_MBUTTONDOWN, MK_MBUTTON, MAKELPARAM(5, 5)},
                                           CloseCase{"RightButton", WM_RBUTTONDOWN, MK_RBUTTON, MAKELPARAM(5, 5)},
                                           CloseCase{"WheelDown", WM_MOUSEWHEEL, MAKEWPARAM(0, -WHEEL_DELTA), 0},
                                           CloseCase{"WheelUp", WM_MOUSEWHEEL, MAKEWPARAM(0, WHEEL_DELTA), 0},
                                           // The platform's close command for system keys.
                                           CloseCase{"AltF4", WM_SYSKEYDOWN, VK_F4,
                                                     static_cast<LPARAM>(MAKELPARAM(1, KF_ALTDOWN))}),
                         [](const auto& info) { return std::string(info.param.name); });

class SaverStaysTest : public SaverWndTest, public ::testing::WithParamInterface<CloseCase> {};

TEST_P(SaverStaysTest, DoesNotClose) {
  HWND h = Start();
  t.driver.Inject(Input(h, GetParam().message, GetParam().wParam, GetParam().lParam));
  // 300 is three timer periods, hence the three ticks expected below.
  EXPECT_EQ(t.AdvanceAndPump(300), fw::LoopState::Idle);
  EXPECT_TRUE(Alive(h));
  EXPECT_EQ(ticks, 3);  // and it goes on with its show
}

// F4 as a system key without the Alt flag must not close, so the flag decides and not the key code
// alone. Releases are left out of the closing rule because the key or button that started the
// saver may still be let go over its window.
INSTANTIATE_TEST_SUITE_P(
    Input, SaverStaysTest,
    ::testing::Values(CloseCase{"AltAlone", WM_SYSKEYDOWN, VK_MENU, static_cast<LPARAM>(MAKELPARAM(1, KF_ALTDOWN))},
                      CloseCase{"F10", WM_SYSKEYDOWN, VK_F10, 1},
                      CloseCase{"AltX", WM_SYSKEYDOWN, 'X', static_cast<LPARAM>(MAKELPARAM(1, KF_ALTDOWN))},
                      CloseCase{"F4WithoutAlt", WM_SYSKEYDOWN, VK_F4, 1},
                      CloseCase{"KeyRelease", WM_KEYUP, 'A', static_cast<LPARAM>(MAKELPARAM(1, KF_UP))},
                      CloseCase{"SystemKeyRelease", WM_SYSKEYUP, VK_MENU, static_cast<LPARAM>(MAKELPARAM(1, KF_UP))},
                      CloseCase{"LeftRelease", WM_LBUTTONUP, 0, MAKELPARAM(5, 5)},
                      CloseCase{"RightRelease", WM_RBUTTONUP, 0, MAKELPARAM(5, 5)},
                      CloseCase{"MiddleRelease", WM_MBUTTONUP, 0, MAKELPARAM(5, 5)},
                      CloseCase{"FirstMouseMove", WM_MOUSEMOVE, 0, MAKELPARAM(640, 400)}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(SaverWndTest, MouseRuleFirstPositionOnlyRecordsThenAnyChangeCloses) {
  HWND h = Start();
  t.driver.Inject(Input(h, WM_MOUSEMOVE, 0, MAKELPARAM(100, 200)));
  t.Pump();
  // The first report has nothing to be compared with, so it is only stored.
  EXPECT_EQ(wnd->m_nLastX, 100);
  EXPECT_EQ(wnd->m_nLastY, 200);
  t.driver.Inject(Input(h, WM_MOUSEMOVE, 0, MAKELPARAM(100, 200)));  // same place: a report, not a move
  EXPECT_EQ(t.Pump(), fw::LoopState::Idle);
  EXPECT_TRUE(Alive(h));
  t.driver.Inject(Input(h, WM_MOUSEMOVE, 0, MAKELPARAM(100, 201)));  // one pixel in y
  EXPECT_EQ(t.Pump(), fw::LoopState::Quit);
  EXPECT_TRUE(deleted);
}

TEST_F(SaverWndTest, MouseRuleOnePixelInXCloses) {
  HWND h = Start();
  // Position (0, 0) is a real first position: it is recorded, and the move to (1, 0) then counts
  // as a change. Both reports are handled in one Pump.
  t.driver.Inject(Input(h, WM_MOUSEMOVE, 0, MAKELPARAM(0, 0)));
  t.driver.Inject(Input(h, WM_MOUSEMOVE, 0, MAKELPARAM(1, 0)));
  EXPECT_EQ(t.Pump(), fw::LoopState::Quit);
}

TEST_F(SaverWndTest, MouseRuleAFirstPositionWithOneCoordinateMinusOneCountsAsSeen) {
  // (-1, 5) is a seen position: the rule asks whether either coordinate differs from -1.
  HWND h = Start();
  t.driver.Inject(Input(h, WM_MOUSEMOVE, 0, MAKELPARAM(-1, 5)));
  t.Pump();
  EXPECT_TRUE(Alive(h));
  // If both coordinates had to differ from -1, this report would pass for another first position
  // and the saver would stay open.
  t.driver.Inject(Input(h, WM_MOUSEMOVE, 0, MAKELPARAM(-1, 6)));
  EXPECT_EQ(t.Pump(), fw::LoopState::Quit);
}

TEST_F(SaverWndTest, ScreenSaveCommandIsSwallowedOtherCommandsGetDefaultProcessing) {
  HWND h = Start();
  // SendMessageA calls the window at once, so the driver's count can be checked without a Pump.
  SendMessageA(h, WM_SYSCOMMAND, SC_SCREENSAVE, 0);
  EXPECT_EQ(t.driver.ScreenSaverActivations(), 0);
  // Compared as the whole value: with its low bits set it is not swallowed, and the default
  // processing (which looks only at the upper bits) starts the screen saver.
  SendMessageA(h, WM_SYSCOMMAND, SC_SCREENSAVE | 0x2, 0);
  EXPECT_EQ(t.driver.ScreenSaverActivations(), 1);
  EXPECT_TRUE(Alive(h));
  // SC_CLOSE goes through the default processing, and the window is already destroyed when the
  // call returns.
  SendMessageA(h, WM_SYSCOMMAND, SC_CLOSE, 0);
  EXPECT_FALSE(IsWindow(h));
  EXPECT_TRUE(deleted);
}

TEST_F(SaverWndTest, PointerMessagesHideTheCursorFirst) {
  HWND h = Start();
  // Creating the window does not hide the pointer; the first pointer message does.
  EXPECT_TRUE(t.driver.PointerVisible());
  t.driver.Inject(Input(h, WM_MOUSEMOVE, 0, MAKELPARAM(3, 3)));
  t.Pump();
  EXPECT_FALSE(t.driver.PointerVisible());
  ASSERT_GE(seen.size(), 2u);
  auto it = std::find(seen.begin(), seen.end(), WM_MOUSEMOVE);
  ASSERT_NE(it, seen.end());
  // Needed before looking at the element in front of `it`, which does not exist at the beginning
  // of the list.
  ASSERT_NE(it, seen.begin());
  // WM_SETCURSOR has to come directly before the move, so the cursor is already gone when the
  // saver handles the position.
  EXPECT_EQ(*(it - 1), WM_SETCURSOR);
}

TEST_F(SaverWndTest, RefusedTimerIdentifiersAreSkipped) {
  // With 1 to 3 refused, the retry counts upwards and gets 4. The tick after 100 shows that the
  // window answers to the identifier it was given, not to a fixed 1.
  t.driver.RefuseTimerId(1);
  t.driver.RefuseTimerId(2);
  t.driver.RefuseTimerId(3);
  HWND h = Start();
  EXPECT_EQ(wnd->m_nTimerId, 4u);
  t.AdvanceAndPump(100);
  EXPECT_EQ(ticks, 1);
  EXPECT_TRUE(Alive(h));
}

TEST_F(SaverWndTest, GivesUpAfterAFixedNumberOfRefusalsAndFailsWithoutAWindow) {
  t.driver.RefuseAllTimers();
  // Made without the fixture's Start, which expects success; the messages are not recorded.
  auto* w = new ProbeWnd(&ticks, &deleted, nullptr);
  EXPECT_FALSE(w->CreateSaver());
  // Checks that the retry stops at its limit; without one, a system that refuses every timer would
  // keep CreateSaver looping for ever.
  EXPECT_EQ(t.driver.TimerRequests(), static_cast<int>(CSaverWnd::kTimerAttempts));
  EXPECT_EQ(w->m_hWnd, 0u);
  EXPECT_EQ(w->m_nTimerId, 0u);
  EXPECT_TRUE(t.driver.OwnWindows().empty());
  // A failed creation destroys the window but not the object. Deleting it there as well would make
  // the caller's delete a second one.
  EXPECT_FALSE(deleted);  // the caller still owns it
  delete w;
  EXPECT_TRUE(deleted);
}

TEST_F(SaverWndTest, DestroyKillsTheTimerAndDeletesAfterTheLastMessage) {
  HWND h = Start();
  t.AdvanceAndPump(100);
  ASSERT_TRUE(t.app.Ui().Timers().Has(h, 1));
  // Two closing inputs at once: the second close request finds the window gone and is dropped.
  t.driver.Inject(Input(h, WM_KEYDOWN, 'A', 1));
  t.driver.Inject(Input(h, WM_LBUTTONDOWN, MK_LBUTTON, 0));
  EXPECT_EQ(t.Pump(), fw::LoopState::Quit);
  EXPECT_TRUE(deleted);
  EXPECT_FALSE(timerAfterDestroy);
  EXPECT_EQ(t.app.Ui().Timers().Count(), 0u);
  ASSERT_GE(seen.size(), 2u);
  // WM_DESTROY and WM_NCDESTROY are the last two messages, and the object is deleted only after
  // the second, so neither reaches a dead object.
  EXPECT_EQ(seen[seen.size() - 2], WM_DESTROY);
  EXPECT_EQ(seen.back(), WM_NCDESTROY);
  // The second input must not lead to another WM_CLOSE, although it was queued before the first
  // one was handled.
  EXPECT_EQ(std::count(seen.begin(), seen.end(), WM_CLOSE), 1);
}

}  // namespace
