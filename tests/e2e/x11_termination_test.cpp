// SIGTERM and the X11 window driver on a private server: once a window exists it wakes the loop's
// wait, and a process that then does not end by itself dies of it all the same.
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <vector>

#include "framework/winapi/core/ProcessSignals.h"
#include "framework/drivers/x11/X11WindowDriver.h"
#include "framework/wnd/WindowConstants.h"
#include "tests/e2e/support/XvfbServer.h"

namespace {

TEST(X11TerminationTest, SigtermWakesTheWaitAndEndsAProcessThatGoesOn) {
  e2e::XvfbServer server{320, 240};
  setenv("DISPLAY", server.Display().c_str(), 1);
  int report[2];
  ASSERT_EQ(pipe(report), 0);
  // In a child: the signal ends the process that receives it.
  const pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    close(report[0]);
    char result[3] = {'-', '-', '-'};  // window made, the wait woke, the request is seen
    auto driver = fw::X11WindowDriver::Open();
    fw::WindowCreateParams p;
    p.style = WS_POPUP;  // hidden: nothing is mapped or grabbed
    p.width = 10;
    p.height = 10;
    if (driver && driver->CreateOwnWindow(p) != 0) {
      result[0] = 'w';
      raise(SIGTERM);
      std::vector<fw::WindowEvent> events;
      // Without the wake-up this waits a minute, and the deadline ends the child before it reports.
      if (driver->WaitForEvents(60000, events) == fw::WaitResult::Ok && events.empty()) result[1] = 'o';
      if (fw::TerminationRequested()) result[2] = 't';
    }
    [[maybe_unused]] ssize_t n = write(report[1], result, sizeof result);
    for (;;) pause();  // a loop that never looks again
  }
  close(report[1]);
  char result[4] = {};
  const ssize_t got = read(report[0], result, 3);
  close(report[0]);
  int status = 0;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  ASSERT_EQ(got, 3) << "the child reported nothing: the wait did not wake";
  EXPECT_STREQ(result, "wot") << "w: window made, o: the wait woke with no event, t: the request seen";
  ASSERT_TRUE(WIFSIGNALED(status)) << "status " << status;
  EXPECT_EQ(WTERMSIG(status), SIGTERM);
}

}  // namespace
