// The real program in saver mode on a private X server: the window it shows, the input that ends
// it and the input that does not, and its end on SIGTERM and when the server goes away.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>

#include <algorithm>
#include <optional>

#include "tests/e2e/support/SaverSession.h"

namespace {

using e2e::DescribeStatus;
using e2e::SaverSession;

// A generous limit for an exit: a sanitizer's leak scan at the end takes what a loaded machine gives it.
constexpr int kExitMs = 20000;

bool ExitedWith(const std::optional<int>& status, int code) {
  return status && WIFEXITED(*status) && WEXITSTATUS(*status) == code;
}

TEST(E2eSaver, ShowsABlackFullScreenWindowWithoutCursor) {
  SaverSession s(640, 480);
  // The show's only file holds no picture, so nothing is ever drawn over the black background
  // (otherwise the first picture arrives on the first tick, racing the capture below).
  e2e::FileOpens ticks(s.WriteShowWithoutPictures());
  auto saver = s.Start({"/S"});
  auto w = s.WaitForMappedWindowOf(saver);
  ASSERT_TRUE(w) << "no window mapped; " << DescribeStatus(saver.WaitExit(0));
  EXPECT_EQ(w->x, 0);
  EXPECT_EQ(w->y, 0);
  EXPECT_EQ(w->width, 640);
  EXPECT_EQ(w->height, 480);
  EXPECT_TRUE(w->overrideRedirect);
  EXPECT_EQ(s.Client().WindowsOf(saver.Pid()).size(), 1u);
  // The top of the stacking order: nothing of another client covers it.
  EXPECT_EQ(s.Client().TopLevels().front().id, w->id);

  ASSERT_TRUE(ticks.WaitForMore(5)) << "the show does not tick; " << DescribeStatus(saver.WaitExit(0));
  ASSERT_TRUE(saver.Running());
  auto pixels = s.Client().Capture(0, 0, 640, 480);
  ASSERT_EQ(pixels.size(), 640u * 480u);
  auto lit = std::count_if(pixels.begin(), pixels.end(), [](std::uint32_t p) { return p != 0; });
  EXPECT_EQ(lit, 0) << "pixels that are not black";
  EXPECT_TRUE(s.Client().CursorIsBlank());
  EXPECT_TRUE(saver.Running());
}

TEST(E2eSaver, CursorIsVisibleWithoutTheSaver) {
  // The blank-cursor check can tell: the server's own cursor is not blank.
  SaverSession s;
  EXPECT_FALSE(s.Client().CursorIsBlank());
}

struct InputCase {
  const char* name;
  std::vector<std::string> xdotool;
};
void PrintTo(const InputCase& c, std::ostream* os) { *os << c.name; }

class E2eSaverInput : public ::testing::TestWithParam<InputCase> {};

TEST_P(E2eSaverInput, EndsTheProcess) {
  SaverSession s;
  auto saver = s.Start({"/S"});
  ASSERT_TRUE(s.WaitForMappedWindowOf(saver));
  ASSERT_EQ(s.Xdotool(GetParam().xdotool), 0);
  auto status = saver.WaitExit(kExitMs);
  EXPECT_TRUE(ExitedWith(status, 0)) << DescribeStatus(status);
  EXPECT_TRUE(s.Client().WindowsOf(saver.Pid()).empty());
}

INSTANTIATE_TEST_SUITE_P(
    Closing, E2eSaverInput,
    ::testing::Values(InputCase{"KeyA", {"key", "a"}}, InputCase{"KeyEscape", {"key", "Escape"}},
                      InputCase{"KeySpace", {"key", "space"}}, InputCase{"ShiftedKey", {"key", "shift+a"}},
                      InputCase{"LeftClick", {"click", "1"}}, InputCase{"MiddleClick", {"click", "2"}},
                      InputCase{"RightClick", {"click", "3"}}, InputCase{"WheelUp", {"click", "4"}},
                      InputCase{"WheelDown", {"click", "5"}}, InputCase{"WheelLeft", {"click", "6"}},
                      InputCase{"AltF4", {"key", "alt+F4"}}),
    [](const auto& info) { return std::string(info.param.name); });

class E2eSaverSystemKey : public ::testing::TestWithParam<InputCase> {};

TEST_P(E2eSaverSystemKey, DoesNotEndTheProcessButALaterKeyDoes) {
  SaverSession s;
  e2e::FileOpens ticks(s.WriteShowWithoutPictures());
  auto saver = s.Start({"/S"});
  ASSERT_TRUE(s.WaitForMappedWindowOf(saver));
  ASSERT_EQ(s.Xdotool(GetParam().xdotool), 0);
  // The key reached the loop before its next tick; a show that still ticks three times was not closed.
  EXPECT_TRUE(ticks.WaitForMore(3)) << "a system key closed the saver; " << DescribeStatus(saver.WaitExit(0));
  ASSERT_EQ(s.Xdotool({"key", "a"}), 0);  // the grab still delivers input
  EXPECT_TRUE(ExitedWith(saver.WaitExit(kExitMs), 0));
}

INSTANTIATE_TEST_SUITE_P(System, E2eSaverSystemKey,
                         ::testing::Values(InputCase{"Alt", {"key", "alt"}}, InputCase{"F10", {"key", "F10"}},
                                           InputCase{"AltX", {"key", "alt+x"}}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(E2eSaver, InitialPointerPositionDoesNotCloseAOnePixelMoveDoes) {
  SaverSession s;
  e2e::FileOpens ticks(s.WriteShowWithoutPictures());
  ASSERT_EQ(s.Xdotool({"mousemove", "100", "120"}), 0);
  auto saver = s.Start({"/S"});
  ASSERT_TRUE(s.WaitForMappedWindowOf(saver));
  EXPECT_TRUE(ticks.WaitForMore(3)) << "closed without the mouse moving; " << DescribeStatus(saver.WaitExit(0));
  ASSERT_EQ(s.Xdotool({"mousemove_relative", "--", "0", "1"}), 0);
  auto status = saver.WaitExit(kExitMs);
  EXPECT_TRUE(ExitedWith(status, 0)) << DescribeStatus(status);
}

// The pointer moves while the show starts (Xwayland even reports a stale place at first): the
// first position is the one the server reports once the window is there, not one asked before.
TEST(E2eSaver, APointerMovedAsTheShowStartsDoesNotCloseIt) {
  SaverSession s;
  e2e::FileOpens ticks(s.WriteShowWithoutPictures());
  ASSERT_EQ(s.Xdotool({"mousemove", "10", "10"}), 0);
  auto saver = s.Start({"/S"});
  ASSERT_EQ(s.Xdotool({"mousemove", "300", "200"}), 0);
  ASSERT_TRUE(s.WaitForMappedWindowOf(saver));
  EXPECT_TRUE(ticks.WaitForMore(5)) << "closed without the mouse moving; " << DescribeStatus(saver.WaitExit(0));
  ASSERT_EQ(s.Xdotool({"mousemove_relative", "--", "1", "0"}), 0);
  auto status = saver.WaitExit(kExitMs);
  EXPECT_TRUE(ExitedWith(status, 0)) << DescribeStatus(status);
}

// What ends a running show from outside, and how the process must end then.
struct EndCase {
  const char* name;
  void (*end)(SaverSession&, e2e::ChildProcess&);
  std::optional<int> exitCode;  // none: any normal exit, as long as it is no crash
  bool diesOfSigterm = false;   // the host's end: cleaned up, then the signal's own action
};
void PrintTo(const EndCase& c, std::ostream* os) { *os << c.name; }

class E2eSaverEnd : public ::testing::TestWithParam<EndCase> {};

TEST_P(E2eSaverEnd, EndsTheProcessWithoutACrash) {
  SaverSession s;
  auto saver = s.Start({"/S"});
  ASSERT_TRUE(s.WaitForMappedWindowOf(saver));
  GetParam().end(s, saver);
  const auto status = saver.WaitExit(kExitMs);
  ASSERT_TRUE(status) << "still running";
  if (GetParam().diesOfSigterm) {
    EXPECT_TRUE(e2e::DiedOfSigterm(status)) << DescribeStatus(status);
    return;
  }
  ASSERT_TRUE(WIFEXITED(*status)) << DescribeStatus(status);
  if (GetParam().exitCode) {
    EXPECT_EQ(WEXITSTATUS(*status), *GetParam().exitCode);
  }
}

INSTANTIATE_TEST_SUITE_P(
    FromOutside, E2eSaverEnd,
    ::testing::Values(EndCase{"Sigterm", [](SaverSession&, e2e::ChildProcess& p) { p.Signal(SIGTERM); }, std::nullopt, true},
                      EndCase{"LosingTheServer", [](SaverSession& s, e2e::ChildProcess&) { s.Server().Kill(); },
                              std::nullopt}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
