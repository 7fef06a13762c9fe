// The real program in preview mode: it maps nothing of its own, a newer preview instance closes
// the older one, and a host window that does not exist does not crash it.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>

#include <optional>

#include "tests/e2e/support/SaverSession.h"
#include "tests/e2e/support/WaitUntil.h"

namespace {

using e2e::DescribeStatus;
using e2e::SaverSession;

// A generous limit for an exit: a sanitizer's leak scan at the end takes what a loaded machine gives it.
constexpr int kExitMs = 20000;

TEST(E2ePreview, MapsNothingOfItsOwnOverTheHostWindow) {
  SaverSession s;
  e2e::FileOpens ticks(s.WriteShowWithoutPictures());
  Window host = s.Client().CreateHost(200, 150, "Display settings");
  auto preview = s.Start({"/P", std::to_string(host)});
  auto own = s.WaitForWindowTitled(preview, "GravnelPreview");
  ASSERT_TRUE(own) << DescribeStatus(preview.WaitExit(0));
  EXPECT_FALSE(own->mapped);
  ASSERT_TRUE(ticks.WaitForMore(3)) << "the show does not tick; " << DescribeStatus(preview.WaitExit(0));
  for (const e2e::WindowInfo& w : s.Client().WindowsOf(preview.Pid()))
    EXPECT_FALSE(w.mapped) << "the preview instance mapped a window";
  EXPECT_TRUE(preview.Running());
  EXPECT_FALSE(s.Client().CursorIsBlank());  // no grab, no hidden cursor on the desktop
}

TEST(E2ePreview, ASecondInstanceClosesTheFirstAndStays) {
  SaverSession s;
  e2e::FileOpens ticks(s.WriteShowWithoutPictures());
  Window host = s.Client().CreateHost(200, 150, "Display settings");
  auto first = s.Start({"/P", std::to_string(host)});
  ASSERT_TRUE(s.WaitForWindowTitled(first, "GravnelPreview"));
  auto second = s.Start({"/P", std::to_string(host)});
  auto status = first.WaitExit(kExitMs);
  EXPECT_TRUE(status && WIFEXITED(*status) && WEXITSTATUS(*status) == 0) << DescribeStatus(status);
  EXPECT_TRUE(s.WaitForWindowTitled(second, "GravnelPreview"));
  // The first has ended, so the ticks are the newer one's.
  EXPECT_TRUE(ticks.WaitForMore(3)) << "the newer instance ended too; " << DescribeStatus(second.WaitExit(0));
  EXPECT_EQ(s.Client().CloseRequestsReceived(), 0) << "the host window was asked to close";
}

// Either it ends by itself, or its show goes on: a few ticks tell, then SIGTERM ends it.
TEST(E2ePreview, AHostThatDoesNotExistDoesNotCrashIt) {
  SaverSession s;
  e2e::FileOpens ticks(s.WriteShowWithoutPictures());
  for (const char* bogus : {"4242", "-7", "99999999999", "0x10"}) {
    auto preview = s.Start({"/P", bogus});
    const int seen = ticks.Count();
    std::optional<int> status;
    e2e::WaitUntil(kExitMs, [&] { return (status = preview.WaitExit(0)) || ticks.Count() >= seen + 3; });
    EXPECT_TRUE(status || ticks.Count() >= seen + 3) << bogus << ": neither ended nor ticked";
    EXPECT_TRUE(!status || WIFEXITED(*status)) << bogus << ": " << DescribeStatus(status);
    if (status) continue;
    preview.Signal(SIGTERM);
    status = preview.WaitExit(kExitMs);
    EXPECT_TRUE(e2e::DiedOfSigterm(status)) << bogus << ": " << DescribeStatus(status);
  }
}

}  // namespace
