// The real program in preview mode: it maps nothing of its own, a newer preview instance closes
// the older one, and a host window that does not exist does not crash it.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>

#include "tests/e2e/support/SaverSession.h"

namespace {

using e2e::DescribeStatus;
using e2e::SaverSession;

TEST(E2ePreview, MapsNothingOfItsOwnOverTheHostWindow) {
  SaverSession s;
  Window host = s.Client().CreateHost(200, 150, "Display settings");
  auto preview = s.Start({"/P", std::to_string(host)});
  auto own = s.WaitForWindowTitled(preview, "GravnelPreview");
  ASSERT_TRUE(own) << DescribeStatus(preview.WaitExit(0));
  EXPECT_FALSE(own->mapped);
  EXPECT_FALSE(s.WaitForMappedWindowOf(preview, 700)) << "the preview instance mapped a window";
  EXPECT_TRUE(preview.Running());
  EXPECT_FALSE(s.Client().CursorIsBlank());  // no grab, no hidden cursor on the desktop
}

TEST(E2ePreview, ASecondInstanceClosesTheFirstAndStays) {
  SaverSession s;
  Window host = s.Client().CreateHost(200, 150, "Display settings");
  auto first = s.Start({"/P", std::to_string(host)});
  ASSERT_TRUE(s.WaitForWindowTitled(first, "GravnelPreview"));
  auto second = s.Start({"/P", std::to_string(host)});
  auto status = first.WaitExit(3000);
  EXPECT_TRUE(status && WIFEXITED(*status) && WEXITSTATUS(*status) == 0) << DescribeStatus(status);
  EXPECT_TRUE(s.WaitForWindowTitled(second, "GravnelPreview"));
  EXPECT_FALSE(second.WaitExit(500)) << "the newer instance ended too";
  EXPECT_EQ(s.Client().CloseRequestsReceived(), 0) << "the host window was asked to close";
}

TEST(E2ePreview, AHostThatDoesNotExistDoesNotCrashIt) {
  SaverSession s;
  for (const char* bogus : {"4242", "-7", "99999999999", "0x10"}) {
    auto preview = s.Start({"/P", bogus});
    auto status = preview.WaitExit(700);
    EXPECT_TRUE(!status || WIFEXITED(*status)) << bogus << ": " << DescribeStatus(status);
    preview.Signal(SIGTERM);
    status = preview.WaitExit(1000);
    EXPECT_TRUE(status && WIFEXITED(*status)) << bogus << ": " << DescribeStatus(status);
  }
}

}  // namespace
