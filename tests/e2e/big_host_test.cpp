// A host window larger than the screen can show (X windows reach 32767 pixels a side): the
// preview draws what can be seen of it, in its colours and in its place, with memory that does not
// grow with the host, and still ends on SIGTERM.
#include <gtest/gtest.h>
#include <signal.h>

#include <chrono>
#include <string>
#include <thread>

#include "tests/e2e/support/Installation.h"
#include "tests/e2e/support/SaverSession.h"

namespace {

using e2e::SaverSession;

// Peak resident memory of a process in kB, from /proc/PID/status; -1 when it cannot be read.
long PeakRssKb(long pid) {
  const std::string status = e2e::ReadFile("/proc/" + std::to_string(pid) + "/status");
  const std::size_t at = status.find("VmHWM:");
  return at == std::string::npos ? -1 : std::stol(status.substr(at + 6));
}

struct HostCase {
  const char* name;
  int x, y;       // where the 32767 x 32767 host sits on the 640 x 480 screen
  bool picture;   // whether the picture (the middle of the host) is on the screen
};

TEST(E2eBigHost, APreviewDrawsWhatShowsWithBoundedMemoryAndEndsOnSigterm) {
  const HostCase cases[] = {{"the host's corner on the screen", 10, 10, false},
                            {"the host's middle on the screen", -16000, -16000, true}};
  for (const HostCase& c : cases) {
    SCOPED_TRACE(c.name);
    SaverSession s(640, 480);
    e2e::FileOpens ticks(s.WriteRedShow());
    const Window host = s.Client().CreateHost(32767, 32767, "huge", c.x, c.y);
    auto preview = s.Start({"/P", std::to_string(host)});
    // The picture is drawn again on every tick (Time=0): a few ticks drew it a few times.
    ASSERT_TRUE(ticks.WaitForMore(4)) << s.ProgramLog();
    const auto screen = s.Client().Capture(0, 0, 640, 480);
    const int left = std::max(c.x, 0), top = std::max(c.y, 0);
    EXPECT_EQ(screen[static_cast<std::size_t>(top) * 640 + left], e2e::kRedShowPixel) << "the host is not cleared";
    EXPECT_EQ(screen[479 * 640 + 639], e2e::kRedShowPixel) << "the host is not cleared where it leaves the screen";
    // Its middle (16383, 16383) is at (383, 383) of the screen: the picture's "#" is drawn there.
    int notRed = 0;
    for (int y = 343; y < 423; ++y)
      for (int x = 343; x < 423; ++x) notRed += screen[static_cast<std::size_t>(y) * 640 + x] != e2e::kRedShowPixel;
    EXPECT_EQ(notRed > 0, c.picture) << notRed << " pixels of the picture near the host's middle";
    // A store of the host's size would be 4 GiB, one of the screen's 1.2 MB; the program itself
    // with its font takes some 10 MB (more under the sanitizers).
    const long peak = PeakRssKb(preview.Pid());
    EXPECT_GT(peak, 0);
    EXPECT_LT(peak, 256 * 1024) << "peak resident memory " << peak << " kB";
    ASSERT_TRUE(preview.Running()) << s.ProgramLog();
    kill(static_cast<pid_t>(preview.Pid()), SIGTERM);
    const auto status = preview.WaitExit(e2e::kExitMs);
    EXPECT_TRUE(e2e::DiedOfSigterm(status)) << e2e::DescribeStatus(status);
  }
}

}  // namespace
