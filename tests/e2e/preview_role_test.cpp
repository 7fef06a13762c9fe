// The one preview of a screen: the role handed from the older instance to the newer through the
// window driver on a real server, and the real program started many times close together.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "framework/drivers/x11/X11WindowDriver.h"
#include "framework/wnd/WindowConstants.h"
#include "tests/e2e/support/SaverSession.h"
#include "tests/e2e/support/WaitUntil.h"
#include "tests/e2e/support/XvfbServer.h"

namespace {

using e2e::DescribeStatus;
using e2e::SaverSession;

constexpr int kExitMs = 20000;
constexpr const char* kRole = "GRAVNEL_PREVIEW";

fw::WindowCreateParams Hidden() {
  fw::WindowCreateParams p;
  p.width = 10;
  p.height = 10;
  return p;
}

// The close requests a driver reports within a few waits (a wait ends as soon as something came).
std::vector<HWND> ClosesWithin(fw::X11WindowDriver& d, int waits = 20) {
  std::vector<HWND> closes;
  for (int i = 0; i < waits; ++i) {
    std::vector<fw::WindowEvent> events;
    if (d.WaitForEvents(50, events) != fw::WaitResult::Ok) break;
    for (const fw::WindowEvent& e : events)
      if (e.message == WM_CLOSE) closes.push_back(e.hwnd);
  }
  return closes;
}

class X11RoleTest : public ::testing::Test {
protected:
  X11RoleTest() {
    setenv("DISPLAY", server.Display().c_str(), 1);
    // Within one process, the connection opened later counts as the instance started later.
    older = fw::X11WindowDriver::Open();
    newer = fw::X11WindowDriver::Open();
  }
  e2e::XvfbServer server{320, 240};
  std::unique_ptr<fw::X11WindowDriver> older, newer;
};

TEST_F(X11RoleTest, TheNewerClaimClosesTheOlderHoldersWindowsAndNotItsOwn) {
  ASSERT_TRUE(older && newer);
  ASSERT_TRUE(older->ClaimRole(kRole));
  HWND a = older->CreateOwnWindow(Hidden()), b = older->CreateOwnWindow(Hidden());
  ASSERT_TRUE(a && b);
  EXPECT_TRUE(ClosesWithin(*older, 3).empty()) << "closed while it still held the role";
  EXPECT_TRUE(older->HoldsRole(kRole));
  ASSERT_TRUE(newer->ClaimRole(kRole));
  HWND mine = newer->CreateOwnWindow(Hidden());
  ASSERT_TRUE(mine);
  EXPECT_FALSE(older->HoldsRole(kRole)) << "as soon as the newer one has it, before any event is read";
  EXPECT_EQ(ClosesWithin(*older), (std::vector<HWND>{a, b}));
  EXPECT_TRUE(ClosesWithin(*newer, 3).empty());
}

TEST_F(X11RoleTest, AnOlderHolderThatHadNoWindowYetClosesTheWindowItMakesAfterwards) {
  ASSERT_TRUE(older && newer);
  ASSERT_TRUE(older->ClaimRole(kRole));
  ASSERT_TRUE(newer->ClaimRole(kRole));
  // The older one learns of it when it next reads its connection; its window comes first here.
  std::vector<fw::WindowEvent> none;
  ASSERT_EQ(older->WaitForEvents(0, none), fw::WaitResult::Ok);
  HWND late = older->CreateOwnWindow(Hidden());
  ASSERT_TRUE(late);
  EXPECT_EQ(ClosesWithin(*older), std::vector<HWND>{late});
}

TEST_F(X11RoleTest, AnInstanceThatStartedEarlierButClaimsLaterCannotTakeTheRole) {
  ASSERT_TRUE(older && newer);
  ASSERT_TRUE(newer->ClaimRole(kRole));
  HWND mine = newer->CreateOwnWindow(Hidden());
  ASSERT_TRUE(mine);
  EXPECT_FALSE(older->ClaimRole(kRole)) << "the slower, older instance won";
  EXPECT_FALSE(older->HoldsRole(kRole));
  EXPECT_TRUE(newer->HoldsRole(kRole));
  EXPECT_TRUE(ClosesWithin(*newer, 3).empty()) << "the newer one was closed";
  // Another role is apart from this one.
  EXPECT_TRUE(older->ClaimRole("GRAVNEL_SOMETHING_ELSE"));
  EXPECT_TRUE(newer->HoldsRole(kRole));
}

// The fault: previews started 10 ms apart into one host left several drawing. However fast they
// start, the last one started stays and every other ends.
TEST(E2ePreviewRace, FiftyPreviewsTenMillisecondsApartLeaveExactlyTheLast) {
  SaverSession s;
  e2e::FileOpens ticks(s.WriteShowWithoutPictures());
  Window host = s.Client().CreateHost(200, 150, "Display settings");
  std::vector<e2e::ChildProcess> previews;
  for (int i = 0; i < 50; ++i) {
    if (i) usleep(10 * 1000);
    previews.push_back(s.Start({"/P", std::to_string(host)}));
  }
  // One limit for all of them, so that a failing run still ends inside the test's time.
  e2e::WaitUntil(kExitMs, [&] {
    return std::none_of(previews.begin(), previews.end() - 1, [](e2e::ChildProcess& p) { return p.Running(); });
  });
  int stillRunning = 0;
  std::string running;
  for (std::size_t i = 0; i + 1 < previews.size(); ++i) {
    const auto status = previews[i].WaitExit(0);
    if (!status) ++stillRunning, running += " " + std::to_string(i);
    EXPECT_TRUE(!status || (WIFEXITED(*status) && WEXITSTATUS(*status) == 0))
        << "preview " << i << ": " << DescribeStatus(status);
  }
  EXPECT_EQ(stillRunning, 0) << "earlier previews still alive, started as number (from 0)" << running
                             << "; the last: " << DescribeStatus(previews.back().WaitExit(0));
  e2e::ChildProcess& last = previews.back();
  ASSERT_TRUE(s.WaitForWindowTitled(last, "GravnelPreview", kExitMs)) << DescribeStatus(last.WaitExit(0));
  // Only the last is left, so these ticks are its own.
  EXPECT_TRUE(ticks.WaitForMore(3)) << "the last preview does not tick";
  EXPECT_TRUE(last.Running()) << "the last preview ended: " << DescribeStatus(last.WaitExit(0));
  EXPECT_EQ(s.Client().CloseRequestsReceived(), 0) << "the host window was asked to close";
}

}  // namespace
