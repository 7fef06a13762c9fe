// Which window system the program runs on: the Wayland compositor where WAYLAND_DISPLAY reaches
// one (the show and the dialog, with no X display), X11 otherwise, and X11 always for the modes
// that name an X window, which without an X display say so and exit with status 2.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>

#include <chrono>
#include <string>
#include <thread>

#include "tests/e2e/support/SaverSession.h"
#include "tests/e2e/support/WaitUntil.h"
#include "tests/wayland/support/WaylandSession.h"

namespace {

using e2e::DescribeStatus;
using e2e::WaylandSession;

struct XModeCase {
  const char* name;
  std::vector<std::string> args;
  std::vector<std::string> env;
};
void PrintTo(const XModeCase& c, std::ostream* os) { *os << c.name; }

class E2eBackendXModes : public ::testing::TestWithParam<XModeCase> {};

TEST_P(E2eBackendXModes, WithAWaylandCompositorAndNoXDisplaySayWhyAndExitTwo) {
  auto s = WaylandSession::Sway("output HEADLESS-1 resolution 640x480\n");
  s->WriteRedShow();
  auto p = s->Start(GetParam().args, GetParam().env);
  const auto status = p.WaitExit(e2e::kWaylandWaitMs);
  ASSERT_TRUE(status) << "still running";
  EXPECT_TRUE(WIFEXITED(*status) && WEXITSTATUS(*status) == 2) << DescribeStatus(status) << s->ProgramLog();
  const std::string log = s->ProgramLog();
  EXPECT_NE(log.find("X display"), std::string::npos) << log;
  EXPECT_EQ(std::count(log.begin(), log.end(), '\n'), 1) << log;
}

INSTANTIATE_TEST_SUITE_P(Each, E2eBackendXModes,
                         ::testing::Values(XModeCase{"Preview", {"/P", "4194307"}, {}},
                                           XModeCase{"WindowId", {"--window-id", "0x400003"}, {}},
                                           XModeCase{"Root", {"--root"}, {"XSCREENSAVER_WINDOW=0x400003"}}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(E2eBackend, TheSettingsDialogOpensNativelyOnTheCompositor) {
  auto s = WaylandSession::Sway("output HEADLESS-1 resolution 640x480\n");
  auto p = s->Start({"/C"});
  // sway here has no Xwayland: a window of the program's is a Wayland one.
  std::string tree;
  const bool shown = e2e::WaitUntil(e2e::kWaylandWaitMs, [&] {
    return s->Swaymsg({"-t", "get_tree"}, tree) == 0 && tree.find("\"app_id\": \"gravnel\"") != std::string::npos;
  });
  EXPECT_TRUE(shown) << "no window of the dialog on the compositor; " << s->ProgramLog() << "\n" << tree;
  EXPECT_TRUE(p.Running()) << DescribeStatus(p.WaitExit(0)) << s->ProgramLog();
}

TEST(E2eBackend, AWaylandDisplayThatAnswersNotIsPassedOverForX11) {
  e2e::SaverSession s;
  s.WriteRedShow();
  auto p = s.Start({"/S"}, {"WAYLAND_DISPLAY=wayland-nobody-listens", "XDG_RUNTIME_DIR=" + s.Home().Path()});
  auto w = s.WaitForMappedWindowOf(p);
  ASSERT_TRUE(w) << s.ProgramLog();
  EXPECT_EQ(s.Xdotool({"key", "a"}), 0);
  EXPECT_TRUE(p.WaitExit(e2e::kExitMs));
}

}  // namespace
