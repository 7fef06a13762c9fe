// SIGTERM and the X11 window driver on a private server: read in the loop once a window exists,
// and never left blocked when the driver cannot read it, so the process can always be ended.
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/resource.h>
#include <unistd.h>

#include <cstdlib>
#include <vector>

#include "framework/drivers/x11/X11WindowDriver.h"
#include "framework/wnd/WindowConstants.h"
#include "tests/e2e/support/XvfbServer.h"

namespace {

bool TermBlocked() {
  sigset_t now;
  sigemptyset(&now);
  sigprocmask(SIG_BLOCK, nullptr, &now);
  return sigismember(&now, SIGTERM) == 1;
}

class X11TerminationTest : public ::testing::Test {
protected:
  X11TerminationTest() {
    setenv("DISPLAY", server.Display().c_str(), 1);
    driver = fw::X11WindowDriver::Open();
  }
  // The signal mask belongs to the process, and the next test in it starts from the default.
  ~X11TerminationTest() override { UnblockTerm(); }
  static HWND HiddenWindow(fw::X11WindowDriver& d) {
    fw::WindowCreateParams p;
    p.style = WS_POPUP;  // hidden: nothing is mapped or grabbed
    p.width = 10;
    p.height = 10;
    return d.CreateOwnWindow(p);
  }
  static void UnblockTerm() {
    sigset_t term;
    sigemptyset(&term);
    sigaddset(&term, SIGTERM);
    sigprocmask(SIG_UNBLOCK, &term, nullptr);
  }

  e2e::XvfbServer server{320, 240};
  std::unique_ptr<fw::X11WindowDriver> driver;
};

TEST_F(X11TerminationTest, SigtermEndsTheWaitOnceAWindowExists) {
  ASSERT_TRUE(driver);
  ASSERT_FALSE(TermBlocked());
  ASSERT_NE(HiddenWindow(*driver), 0u);
  EXPECT_TRUE(TermBlocked()) << "read through the loop, not delivered in the middle of a drawing";
  ASSERT_EQ(raise(SIGTERM), 0);
  std::vector<fw::WindowEvent> events;
  EXPECT_EQ(driver->WaitForEvents(5000, events), fw::WaitResult::Terminate);
}

TEST_F(X11TerminationTest, SigtermIsNotLeftBlockedWhenTheDriverCannotReadIt) {
  ASSERT_TRUE(driver);
  // A sanitizer runtime checks a type's first calls with the help of a pipe; with no descriptor
  // left that check itself fails. A first window of a first driver lets it meet every type here.
  {
    auto first = fw::X11WindowDriver::Open();
    ASSERT_TRUE(first);
    ASSERT_NE(HiddenWindow(*first), 0u);
  }
  UnblockTerm();
  ASSERT_FALSE(TermBlocked());
  // No descriptor left for the signal's reader: the limit is set to the lowest free number.
  const int lowest = dup(0);
  ASSERT_GE(lowest, 0);
  close(lowest);
  rlimit saved{};
  ASSERT_EQ(getrlimit(RLIMIT_NOFILE, &saved), 0);
  rlimit tight = saved;
  tight.rlim_cur = static_cast<rlim_t>(lowest);
  ASSERT_EQ(setrlimit(RLIMIT_NOFILE, &tight), 0);
  const HWND window = HiddenWindow(*driver);
  const bool blocked = TermBlocked();
  setrlimit(RLIMIT_NOFILE, &saved);
  EXPECT_NE(window, 0u) << "the window itself needs no new descriptor";
  EXPECT_FALSE(blocked) << "SIGTERM blocked with nobody to read it: the process could not be ended";
}

}  // namespace
