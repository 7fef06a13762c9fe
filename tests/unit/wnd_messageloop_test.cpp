// The framework's window and loop rules on the headless window system: message-map dispatch
// through the class chain, default processing, window destruction order, timers, the
// top-level window walk, titles and posting to other processes' windows.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "framework/gdi/Gdi.h"
#include "framework/wnd/WindowConstants.h"
#include "framework/wnd/WindowFunctions.h"
#include "framework/wnd/Wnd.h"
#include "tests/unit/support/HeadlessApp.h"

namespace {

using test::HeadlessApp;
using test::Input;

// Test windows write each handled message as a line of text into a log owned by the fixture, and
// the tests compare that log with the exact sequence they expect. BaseWnd handles keys, timers and
// destruction; DerivedWnd adds mouse and system commands, so one window exercises both levels of
// the message-map chain. Sent messages reach the handlers at once, while posted messages and timer
// ticks wait until the test pumps the loop. Time is the driver's own clock, which the tests move
// by hand, so timer results do not depend on the machine's speed.
class BaseWnd : public CWnd {
public:
  // The log is borrowed, not owned, and must outlive the window, because destruction writes to it
  // too.
  explicit BaseWnd(std::vector<std::string>* log) : m_log(log) {}
  BOOL Make() {
    LPCTSTR cls = AfxRegisterWndClass(0, nullptr, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
    // Without WS_VISIBLE or a parent this is a hidden top-level window, which the title search can
    // still find.
    return CreateEx(0, cls, "base", WS_POPUP, 0, 0, 10, 10, 0, nullptr);
  }

protected:
  afx_msg void OnKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags) {
    m_log->push_back("base key " + std::to_string(nChar) + " " + std::to_string(nRepCnt) + " " + std::to_string(nFlags));
  }
  afx_msg void OnTimer(UINT_PTR id) { m_log->push_back("timer " + std::to_string(id)); }
  afx_msg void OnDestroy() { m_log->push_back("destroy"); }
  // It only logs and does not delete the object, so tests can keep windows on the stack and read
  // m_hWnd after destruction.
  void PostNcDestroy() override { m_log->push_back("postncdestroy"); }
  std::vector<std::string>* m_log;
  DECLARE_MESSAGE_MAP()
};

// A message with no entry in DerivedWnd's map goes on to this one, then to CWnd's.
BEGIN_MESSAGE_MAP(BaseWnd, CWnd)
  ON_WM_KEYDOWN()
  ON_WM_TIMER()
  ON_WM_DESTROY()
END_MESSAGE_MAP()

class DerivedWnd : public BaseWnd {
public:
  using BaseWnd::BaseWnd;

protected:
  afx_msg void OnLButtonDown(UINT nFlags, CPoint p) {
    m_log->push_back("down " + std::to_string(nFlags) + " " + std::to_string(p.x) + "," + std::to_string(p.y));
  }
  afx_msg BOOL OnMouseWheel(UINT, short zDelta, CPoint) {
    m_log->push_back("wheel " + std::to_string(zDelta));
    return TRUE;
  }
  // The log line comes before the default processing because SC_CLOSE destroys the window inside
  // that call; "destroy" and "postncdestroy" then follow it.
  afx_msg void OnSysCommand(UINT nID, LPARAM lParam) {
    m_log->push_back("syscommand " + std::to_string(nID));
    CWnd::OnSysCommand(nID, lParam);  // default processing of the same message
  }
  DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(DerivedWnd, BaseWnd)
  ON_WM_LBUTTONDOWN()
  ON_WM_MOUSEWHEEL()
  ON_WM_SYSCOMMAND()
END_MESSAGE_MAP()

class WndTest : public ::testing::Test {
protected:
  std::vector<std::string> log;
  HeadlessApp<> t;  // after the log: windows it destroys at the end still write to it
};

TEST_F(WndTest, HandlersOfTheClassAndItsBasesReceiveTheirMessagesWithDecodedParameters) {
  DerivedWnd w(&log);
  ASSERT_TRUE(w.Make());
  SendMessageA(w.m_hWnd, WM_KEYDOWN, 'K', MAKELPARAM(3, 0x1E));
  // The x coordinate travels as the low word 0xFFFC and must be sign-extended to come out as -4,
  // not 65532. The key message above packs repeat count 3 in the low word and flags 0x1E, logged
  // as 30, in the high word.
  SendMessageA(w.m_hWnd, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(-4, 9));
  SendMessageA(w.m_hWnd, WM_MOUSEWHEEL, MAKEWPARAM(0, -WHEEL_DELTA), MAKELPARAM(1, 1));
  EXPECT_EQ(log, (std::vector<std::string>{"base key 75 3 30", "down 1 -4,9", "wheel -120"}));
}

TEST_F(WndTest, UnhandledCloseDestroysInThePlatformsOrder) {
  DerivedWnd w(&log);
  ASSERT_TRUE(w.Make());
  HWND h = w.m_hWnd;
  ASSERT_TRUE(PostMessageA(h, WM_CLOSE, 0, 0));
  EXPECT_TRUE(IsWindow(h));  // posted: nothing happens before the loop runs
  t.Pump();
  EXPECT_FALSE(IsWindow(h));
  EXPECT_EQ(w.m_hWnd, 0u);
  EXPECT_EQ(log, (std::vector<std::string>{"destroy", "postncdestroy"}));
  EXPECT_FALSE(PostMessageA(h, WM_CLOSE, 0, 0));  // gone: nothing to post to
}

TEST_F(WndTest, DefaultProcessingOfSystemCommands) {
  DerivedWnd w(&log);
  ASSERT_TRUE(w.Make());
  SendMessageA(w.m_hWnd, WM_SYSCOMMAND, SC_SCREENSAVE, 0);
  EXPECT_EQ(t.driver.ScreenSaverActivations(), 1);
  SendMessageA(w.m_hWnd, WM_SYSCOMMAND, SC_CLOSE | 0x3, 0);  // the low bits are the platform's own
  EXPECT_EQ(w.m_hWnd, 0u);
  EXPECT_EQ(log.back(), "postncdestroy");
}

TEST_F(WndTest, MainWindowDestructionEndsTheLoop) {
  DerivedWnd other(&log), main(&log);
  ASSERT_TRUE(other.Make());
  ASSERT_TRUE(main.Make());
  t.app.m_pMainWnd = &main;
  // Destroying a window that is not m_pMainWnd must leave the loop running; only the second
  // destruction clears the pointer and makes the next pump return Quit.
  other.DestroyWindow();
  EXPECT_EQ(t.Pump(), fw::LoopState::Idle);
  main.DestroyWindow();
  EXPECT_EQ(t.app.m_pMainWnd, nullptr);
  EXPECT_EQ(t.Pump(), fw::LoopState::Quit);
}

TEST_F(WndTest, CreationNeedsARegisteredClassAndTheClassCarriesBackgroundAndCursor) {
  CWnd w;
  EXPECT_FALSE(w.CreateEx(0, "NoSuchClass", "", WS_POPUP, 0, 0, 5, 5, 0, nullptr));
  EXPECT_EQ(w.m_hWnd, 0u);
  LPCTSTR black = AfxRegisterWndClass(0, nullptr, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
  // Equal attributes give an equal name and another brush a different one. The first name is used
  // again after both calls, so later registrations must not overwrite it.
  EXPECT_STREQ(black, AfxRegisterWndClass(0, nullptr, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH))));
  EXPECT_STRNE(black, AfxRegisterWndClass(0, nullptr, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH))));
  ASSERT_TRUE(w.CreateEx(0, black, "t", WS_POPUP | WS_VISIBLE, 0, 0, 4, 3, 0, nullptr));
  const fw::HeadlessWindow* rec = t.driver.Window(w.m_hWnd);
  ASSERT_NE(rec, nullptr);
  EXPECT_EQ(rec->background, RGB(0, 0, 0));
  EXPECT_TRUE(rec->hideCursor);
  // A new window shows its class background.
  EXPECT_EQ(rec->pixels, std::vector<std::uint32_t>(12, 0u));
}

TEST_F(WndTest, TimersTickAtTheirPeriodWithoutCatchingUpAndStopWhenKilled) {
  BaseWnd w(&log);
  ASSERT_TRUE(w.Make());
  EXPECT_EQ(SetTimer(w.m_hWnd, 7, 100, nullptr), 7u);
  EXPECT_EQ(SetTimer(0x99, 8, 100, nullptr), 0u);  // not a window of ours
  // The clock moves in steps of 10 ms, so ticks fall at 100 and 200 and the last 50 ms bring none.
  t.AdvanceAndPump(250);
  EXPECT_EQ(log, (std::vector<std::string>{"timer 7", "timer 7"}));
  // A loop that was busy for a second gets one tick, not ten.
  log.clear();
  // One jump with no pump in between: ten periods pass, but the timer is found due only once.
  t.driver.Advance(1000);
  t.Pump();
  EXPECT_EQ(log, (std::vector<std::string>{"timer 7"}));
  EXPECT_TRUE(KillTimer(w.m_hWnd, 7));
  EXPECT_FALSE(KillTimer(w.m_hWnd, 7));
  log.clear();
  t.AdvanceAndPump(500);
  EXPECT_TRUE(log.empty());
}

TEST_F(WndTest, LoopSleepsExactlyUntilTheNextTimer) {
  BaseWnd w(&log);
  ASSERT_TRUE(w.Make());
  SetTimer(w.m_hWnd, 1, 100, nullptr);
  t.driver.Advance(30);
  // 100 ms period less the 30 already passed. Wait then moves the driver's clock to 100 instead of
  // really sleeping.
  EXPECT_EQ(t.app.Ui().Timers().MsUntilNextDue(t.driver.NowMs()), 70);
  EXPECT_EQ(t.app.Ui().Wait(), fw::LoopState::Idle);
  EXPECT_EQ(t.driver.NowMs(), 100);
  t.Pump();
  EXPECT_EQ(log, (std::vector<std::string>{"timer 1"}));
}

TEST_F(WndTest, PostedMessagesAreBoundedSoAFloodCannotTakeUnboundedMemory) {
  BaseWnd w(&log);
  ASSERT_TRUE(w.Make());
  std::size_t accepted = 0;
  // Nothing is pumped here, so the queue only fills: the last five posts are refused. An exact
  // match also needs window creation to leave nothing queued.
  for (std::size_t i = 0; i < fw::MessageQueue::kLimit + 5; ++i)
    accepted += PostMessageA(w.m_hWnd, WM_USER, 0, 0) ? 1 : 0;
  EXPECT_EQ(accepted, fw::MessageQueue::kLimit);
}

TEST_F(WndTest, TopLevelWalkTitlesAndForeignClose) {
  HWND a = t.driver.AddForeignWindow("alpha");
  HWND b = t.driver.AddForeignWindow("a much longer title");
  // The window added last is on top, so the walk goes from b to a and then ends with 0.
  EXPECT_EQ(FindWindowA(nullptr, nullptr), b);  // the top of the stacking order
  EXPECT_EQ(GetWindow(b, GW_HWNDNEXT), a);
  EXPECT_EQ(GetWindow(a, GW_HWNDNEXT), 0u);
  EXPECT_EQ(FindWindowA(nullptr, "alpha"), a);
  EXPECT_EQ(FindWindowA(nullptr, "Alpha"), 0u);

  char buf[7];
  // Seven bytes hold six characters and the terminator; the result counts the characters only.
  EXPECT_EQ(GetWindowTextA(b, buf, sizeof buf), 6);
  EXPECT_STREQ(buf, "a much");
  // Filling the buffer first proves that the failed read writes a terminator itself.
  std::memset(buf, 'x', sizeof buf);
  EXPECT_EQ(GetWindowTextA(0x5151, buf, sizeof buf), 0);  // no such window: an empty title
  EXPECT_STREQ(buf, "");

  EXPECT_TRUE(PostMessageA(a, WM_CLOSE, 0, 0));
  EXPECT_FALSE(PostMessageA(a, WM_USER, 0, 0));  // only a close request crosses to another process
  EXPECT_EQ(t.driver.ForeignCloseRequests(), std::vector<HWND>{a});
  t.driver.DestroyForeignWindow(a);
  EXPECT_FALSE(PostMessageA(a, WM_CLOSE, 0, 0));
}

TEST_F(WndTest, OwnWindowTitleIsSetAndRead) {
  BaseWnd w(&log);
  ASSERT_TRUE(w.Make());
  w.SetWindowText("GravnelPreview");
  CString title;
  w.GetWindowText(title);
  EXPECT_EQ(title, "GravnelPreview");
  EXPECT_EQ(FindWindowA(nullptr, "GravnelPreview"), w.m_hWnd);
}

TEST_F(WndTest, AnObjectDeletedWhileItsWindowLivesTakesTheWindowAlong) {
  HWND h;
  {
    // By the time CWnd's destructor runs, the BaseWnd part with its log pointer is gone, so the
    // window must be removed without calling the handlers.
    BaseWnd w(&log);
    ASSERT_TRUE(w.Make());
    h = w.m_hWnd;
  }
  EXPECT_FALSE(IsWindow(h));
  EXPECT_EQ(t.driver.Window(h), nullptr);
  EXPECT_TRUE(log.empty());  // the half-destroyed object got no messages
}

}  // namespace
