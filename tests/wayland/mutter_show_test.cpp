// The show on mutter (GNOME's compositor), nested in a private Xvfb and driven through it with
// xdotool as a user would: a fullscreen toplevel (mutter has no layer shell) that takes the
// keyboard from the window behind, ends on a key, a click or a move, and stays up without input.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>

#include <chrono>
#include <string>
#include <thread>

#include "tests/e2e/support/FileOpens.h"
#include "tests/wayland/support/WaylandSession.h"
#include "tests/wayland/support/WaylandTestClient.h"

namespace {

using e2e::DescribeStatus;
using e2e::WaylandSession;
using e2e::WaylandTestClient;

constexpr std::uint32_t kRed = 0xFF0000;
// mutter's nested output, at the outer screen's top left.
constexpr int kOutputWidth = 800, kOutputHeight = 600;

template <typename Pred>
bool WaitFor(Pred pred, int timeoutMs = e2e::kWaylandWaitMs) {
  const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
  while (!pred()) {
    if (std::chrono::steady_clock::now() >= end) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  return true;
}

bool ShowIsUp(WaylandSession& s) {
  auto shot = s.CaptureOutput();
  return shot && shot->At(0, 0) == kRed && shot->At(kOutputWidth - 1, kOutputHeight - 1) == kRed;
}

int Xdotool(WaylandSession& s, const std::vector<std::string>& args) {
  std::vector<std::string> argv{"xdotool"};
  argv.insert(argv.end(), args.begin(), args.end());
  return e2e::RunTool(argv, {"DISPLAY=" + s.Outer()->Display(), "PATH=/usr/bin:/bin"});
}

struct Session {
  std::unique_ptr<WaylandSession> s = WaylandSession::Mutter(1024, 768);
  WaylandTestClient client{s->RuntimeDir(), s->Display()};
};

// The logging window is up and has the keyboard: a key typed now reaches it.
void OpenWindowBehind(Session& m) {
  ASSERT_TRUE(m.client.OpenLoggingWindow()) << m.s->CompositorLog();
  // The pointer in the nested compositor's window, where its keyboard focus follows.
  ASSERT_EQ(Xdotool(*m.s, {"mousemove", "400", "300"}), 0);
  ASSERT_TRUE(WaitFor([&] {
    Xdotool(*m.s, {"key", "b"});
    return m.client.Logged().keys >= 1;
  })) << "the window behind gets no keys at all";
}

TEST(E2eMutter, ThePictureIsCentredAndTheShowStaysWithoutInputThenEndsOnAKeyUnseenBehind) {
  Session m;
  WaylandSession& s = *m.s;
  ASSERT_NO_FATAL_FAILURE(OpenWindowBehind(m));
  const std::string file = s.WriteRedShow();
  e2e::FileOpens ticks(file);
  auto saver = s.Start({"/S"});
  ASSERT_TRUE(WaitFor([&] { return ShowIsUp(s); })) << s.ProgramLog() << s.CompositorLog();
  auto shot = s.CaptureOutput();
  ASSERT_TRUE(shot);
  int left = kOutputWidth, right = -1, top = kOutputHeight, bottom = -1;
  for (int y = 0; y < kOutputHeight; ++y)
    for (int x = 0; x < kOutputWidth; ++x)
      if (shot->At(x, y) != kRed) {
        left = std::min(left, x), right = std::max(right, x + 1);
        top = std::min(top, y), bottom = std::max(bottom, y + 1);
      }
  ASSERT_GT(right, left) << "no glyph on the red";
  EXPECT_LE(std::abs(left + right - kOutputWidth), 4) << left << ".." << right;
  EXPECT_LE(std::abs(top + bottom - kOutputHeight), 4) << top << ".." << bottom;

  // The GNOME fault under Xwayland: the show ended by itself when mutter entered the pointer.
  std::this_thread::sleep_for(std::chrono::seconds(5));
  ASSERT_TRUE(saver.Running()) << s.ProgramLog();
  const int keysBefore = m.client.Logged().keys;
  ASSERT_EQ(Xdotool(s, {"key", "a"}), 0);
  const auto status = saver.WaitExit(e2e::kWaylandWaitMs);
  ASSERT_TRUE(status) << "a key did not end the show";
  EXPECT_TRUE(WIFEXITED(*status) && WEXITSTATUS(*status) == 0) << DescribeStatus(status);
  EXPECT_EQ(m.client.Logged().keys, keysBefore) << "the key reached the window behind the show";
}

struct InputCase {
  const char* name;
  std::vector<std::string> xdotool;
};
void PrintTo(const InputCase& c, std::ostream* os) { *os << c.name; }

class E2eMutterInput : public ::testing::TestWithParam<InputCase> {};

TEST_P(E2eMutterInput, EndsTheShowAndReachesNoWindowBehind) {
  Session m;
  WaylandSession& s = *m.s;
  ASSERT_NO_FATAL_FAILURE(OpenWindowBehind(m));
  const std::string file = s.WriteRedShow();
  e2e::FileOpens ticks(file);
  auto saver = s.Start({"/S"});
  ASSERT_TRUE(WaitFor([&] { return ShowIsUp(s); })) << s.ProgramLog();
  ASSERT_TRUE(ticks.WaitForMore(2));
  const e2e::WindowLog before = m.client.Logged();
  ASSERT_EQ(Xdotool(s, GetParam().xdotool), 0);
  const auto status = saver.WaitExit(e2e::kWaylandWaitMs);
  ASSERT_TRUE(status) << "the show did not end";
  EXPECT_TRUE(WIFEXITED(*status) && WEXITSTATUS(*status) == 0) << DescribeStatus(status);
  const e2e::WindowLog after = m.client.Logged();
  EXPECT_EQ(after.buttons, before.buttons) << "the click reached the window behind";
  EXPECT_EQ(after.keys, before.keys);
}

INSTANTIATE_TEST_SUITE_P(Each, E2eMutterInput,
                         ::testing::Values(InputCase{"Escape", {"key", "Escape"}}, InputCase{"Click", {"click", "1"}},
                                           InputCase{"Move", {"mousemove_relative", "--", "30", "20"}}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
