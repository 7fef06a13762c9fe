// The installed program under the real screen-saver hosts: the XScreenSaver daemon runs the hack
// from its programs list in its own window and ends it when it deactivates; xsecurelock's module,
// started as xsecurelock starts it, draws into the window it is handed and a signal ends it.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "tests/e2e/support/Installation.h"
#include "tests/e2e/support/SaverSession.h"
#include "tests/e2e/support/WaitUntil.h"

namespace {

using e2e::ChildProcess;
using e2e::DescribeStatus;
using e2e::Installation;
using e2e::ReadFile;

// A generous limit for what a host and the show do within a few ticks on a loaded machine.
constexpr int kWaitMs = 20000;

constexpr std::uint32_t kRed = 0xFF0000;    // "BackColor=0000FF": the file's values are 0x00BBGGRR
constexpr std::uint32_t kGreen = 0x00FF00;  // "ForeColor=00FF00"

// Our own small drawing of a kite, green on red; every line ends with a space, as text art does.
const char* const kKite =
    "ForeColor=00FF00\r\nBackColor=0000FF\r\n[MojieName=kite]\r\n"
    "    /\\ \r\n   /  \\ \r\n  <    > \r\n   \\  / \r\n    \\/ \r\n     ) \r\n    ( \r\n[END]\r\n";

// After the kite, for good: a blue field that stays 1,000 s (a show that starts again shows the
// kite again).
const char* const kBlueAfterTheKite = "BackColor=FF0000\r\nTime=9999\r\n[MojieName=sky]\r\n \r\n[END]\r\n";
constexpr std::uint32_t kBlue = 0x0000FF;

// Settings whose one file is the kite, in a configuration folder under `home`.
void WriteKiteShow(const std::string& home, bool thenBlue = false) {
  const std::string config = home + "/.config";
  std::filesystem::create_directories(config);
  std::ofstream(home + "/kite.txt", std::ios::binary) << (thenBlue ? "Time=3\r\n" : "") << kKite
                                                       << (thenBlue ? kBlueAfterTheKite : "");
  std::ofstream(config + "/Gravnel.ini", std::ios::binary) << "[General]\r\nFilez=" << home << "/kite.txt;\r\n";
}

// The glyphs' edges are smoothed: ink blended into the background, red and green adding up to full.
bool Blend(std::uint32_t px) {
  const int r = (px >> 16) & 0xFF, g = (px >> 8) & 0xFF, b = px & 0xFF;
  return b == 0 && r + g >= 253 && r + g <= 257;
}

struct Colours {
  long red = 0, green = 0, blend = 0, other = 0;
  std::vector<std::uint32_t> examples;  // of the other colours, for a failure's message
};

Colours Count(e2e::XClient& client, int x, int y, int width, int height) {
  Colours c;
  for (std::uint32_t px : client.Capture(x, y, width, height)) {
    if (px == kRed) ++c.red;
    else if (px == kGreen) ++c.green;
    else if (Blend(px)) ++c.blend;
    else if (++c.other <= 4) c.examples.push_back(px);
  }
  return c;
}

// Waits until the rectangle shows the kite: its background and ink, and no other colour.
bool WaitForKite(e2e::XClient& client, int x, int y, int width, int height, Colours& seen) {
  return e2e::WaitUntil(
      kWaitMs,
      [&] {
        seen = Count(client, x, y, width, height);
        return seen.green > 0 && seen.red > seen.green + seen.blend && seen.other == 0;
      },
      20);
}

std::vector<std::string> SanitizerOptions() {
  std::vector<std::string> env;
  for (const char* name : {"ASAN_OPTIONS", "LSAN_OPTIONS", "UBSAN_OPTIONS"})
    if (const char* value = std::getenv(name)) env.push_back(std::string(name) + "=" + value);
  return env;
}

std::string Describe(const Colours& c) {
  return "red " + std::to_string(c.red) + ", green " + std::to_string(c.green) + ", blended " + std::to_string(c.blend) +
         ", other " + std::to_string(c.other) + [&] {
           std::string text;
           char hex[16];
           for (std::uint32_t px : c.examples) text += (std::snprintf(hex, sizeof hex, " %06x", px), hex);
           return text;
         }();
}

// The daemon runs as nobody when the test is root (it refuses to run hacks as root), with a HOME
// of the test's own whose ~/.xscreensaver lists only our hack, written by the installed script, with
// the common options a stock hack's entry passes. The daemon shows "crashed" over a hack that
// exits on its own; it logs how a hack it stopped ended when it starts the next one (on
// -deactivate its screen process ends without waiting for the hack).
TEST(E2eXScreenSaver, TheDaemonRunsTheHackWithTheCommonOptionsAndStoppingItIsANormalEnd) {
  Installation inst;
  e2e::XvfbServer server(640, 480);
  e2e::XClient client(server.Display());
  e2e::TempDir home;
  WriteKiteShow(home.Path());
  std::ofstream(home.Path() + "/.xscreensaver")
      << "timeout: 0:30:00\nlock: False\nfade: False\nunfade: False\nsplash: False\nmode: one\nselected: 0\n";
  // The daemon's PATH does not reach this prefix: the line names the hack by its path.
  const std::string hack = inst.Path("libexec/xscreensaver/gravnel");
  std::string out;
  ASSERT_EQ(e2e::RunCapturing({inst.Path("libexec/gravnel/xscreensaver-add"), hack, "--root", "--fps", "--delay",
                               "20000"},
                              {"PATH=/usr/bin:/bin", "HOME=" + home.Path()}, out),
            0)
      << out;
  const std::string list = ReadFile(home.Path() + "/.xscreensaver");
  ASSERT_NE(list.find("programs:\t\t\t\t" + hack + " --root --fps --delay 20000\t\t\t    \\n\n"), std::string::npos)
      << list;
  e2e::GiveToUnprivileged(home.Path());

  std::vector<std::string> env{"DISPLAY=" + server.Display(), "HOME=" + home.Path(),
                               "XDG_CONFIG_HOME=" + home.Path() + "/.config", "PATH=/usr/bin:/bin"};
  for (const std::string& e : SanitizerOptions()) env.push_back(e);
  const std::string daemonLog = home.Path() + "/daemon.log";
  ChildProcess daemon(e2e::AsUnprivileged({"xscreensaver", "-no-splash", "-verbose"}), env, daemonLog);
  const std::vector<std::string> commandEnv{"DISPLAY=" + server.Display(), "PATH=/usr/bin:/bin", "HOME=" + home.Path()};
  // The command fails until the daemon has announced itself on the display.
  ASSERT_TRUE(
      e2e::WaitUntil(kWaitMs, [&] { return e2e::RunTool({"xscreensaver-command", "-activate"}, commandEnv) == 0; }))
      << ReadFile(daemonLog);

  std::vector<pid_t> hacks;
  ASSERT_TRUE(e2e::WaitUntil(kWaitMs, [&] { return !(hacks = e2e::ProcessesOf(inst.Path("bin/gravnel"))).empty(); }))
      << "the daemon did not start the hack:\n" << ReadFile(daemonLog);
  ASSERT_EQ(hacks.size(), 1u);
  const pid_t pid = hacks[0];
  const std::string cmdline = ReadFile("/proc/" + std::to_string(pid) + "/cmdline");
  EXPECT_EQ(cmdline, hack + '\0' + "--root" + '\0' + "--fps" + '\0' + "--delay" + '\0' + "20000" + '\0');

  // The window the daemon handed over covers the screen; the kite shows in it.
  const std::string handed = e2e::EnvironmentOf(pid, "XSCREENSAVER_WINDOW");
  ASSERT_FALSE(handed.empty());
  const Window window = std::strtoul(handed.c_str(), nullptr, 0);
  XWindowAttributes attrs{};
  ASSERT_NE(XGetWindowAttributes(client.Raw(), window, &attrs), 0) << handed;
  int x = 0, y = 0;
  Window child = 0;
  XTranslateCoordinates(client.Raw(), window, DefaultRootWindow(client.Raw()), 0, 0, &x, &y, &child);
  EXPECT_EQ(attrs.map_state, IsViewable);
  // Only the kite's colours over the whole window: no "crashed" text on black.
  Colours seen;
  EXPECT_TRUE(WaitForKite(client, x, y, attrs.width, attrs.height, seen))
      << Describe(seen) << " in " << handed << "\n" << ReadFile(daemonLog);

  // Choosing the hack again: the daemon stops this one with SIGTERM, waits for it and says how
  // it ended, then starts it anew.
  ASSERT_EQ(e2e::RunTool({"xscreensaver-command", "-select", "1"}, commandEnv), 0);
  const std::string ended = "child pid " + std::to_string(pid) + " (" + hack + ") exited";
  EXPECT_TRUE(e2e::WaitUntil(kWaitMs, [&] { return ReadFile(daemonLog).find(ended) != std::string::npos; }))
      << "the daemon never reported the end of " << pid << ":\n" << ReadFile(daemonLog);
  EXPECT_NE(ReadFile(daemonLog).find(ended + " normally with SIGTERM"), std::string::npos)
      << "the hack did not die of SIGTERM, which the daemon counts as abnormal:\n" << ReadFile(daemonLog);
  ASSERT_TRUE(e2e::WaitUntil(kWaitMs, [&] {
    hacks = e2e::ProcessesOf(inst.Path("bin/gravnel"));
    return hacks.size() == 1 && hacks[0] != pid;
  })) << "the daemon did not start the hack again:\n" << ReadFile(daemonLog);
  EXPECT_TRUE(WaitForKite(client, x, y, attrs.width, attrs.height, seen))
      << Describe(seen) << " after the restart\n" << ReadFile(daemonLog);

  ASSERT_EQ(e2e::RunTool({"xscreensaver-command", "-deactivate"}, commandEnv), 0);
  EXPECT_TRUE(e2e::WaitUntil(kWaitMs, [&] { return e2e::ProcessesOf(inst.Path("bin/gravnel")).empty(); }))
      << "the hack still runs after the daemon deactivated\n" << ReadFile(daemonLog);
  daemon.Signal(SIGTERM);
  daemon.WaitExit(kWaitMs);
}

// How xsecurelock hands its module the window: one case as xsecurelock writes it (decimal), one
// as XScreenSaver does (hex); xsecurelock sends SIGUSR1 to reset a saver (the show starts again in
// the same process), SIGTERM to end it.
struct ModuleCase {
  const char* name;
  bool hex;
  int signal;
};

class E2eXsecurelockModule : public ::testing::TestWithParam<ModuleCase> {};

TEST_P(E2eXsecurelockModule, DrawsIntoTheHandedWindowOnlyAndTakesTheLockersSignals) {
  const ModuleCase& c = GetParam();
  Installation inst;
  e2e::SaverSession s(400, 300);
  WriteKiteShow(s.Home().Path(), c.signal == SIGUSR1);
  const Window host = s.Client().CreateHost(200, 150, "xsecurelock");
  char id[32];
  std::snprintf(id, sizeof id, c.hex ? "0x%lx" : "%lu", static_cast<unsigned long>(host));
  std::vector<std::string> env = s.Environment();
  env.push_back(std::string("XSCREENSAVER_WINDOW=") + id);
  const std::string log = s.Home().Path() + "/module.log";
  // As xsecurelock starts it (seen with strace): the module's name and -root.
  ChildProcess module({inst.Path("libexec/xsecurelock/saver_gravnel"), "-root"}, env, log);

  Colours seen;
  ASSERT_TRUE(WaitForKite(s.Client(), 10, 10, 200, 150, seen))
      << Describe(seen) << "; " << DescribeStatus(module.WaitExit(0)) << "\n" << ReadFile(log);
  // Nothing beside the host window changes: the band right of it and the rows below it.
  EXPECT_EQ(Count(s.Client(), 210, 0, 190, 300).red, 0);
  EXPECT_EQ(Count(s.Client(), 0, 160, 400, 140).red, 0);
  EXPECT_TRUE(s.Client().WindowsOf(module.Pid()).empty() ||
              !s.Client().WindowsOf(module.Pid()).front().mapped)
      << "the module mapped a window of its own";
  // The module replaced itself with the program, so xsecurelock's signal reaches the show.
  EXPECT_EQ(std::filesystem::canonical("/proc/" + std::to_string(module.Pid()) + "/exe"),
            std::filesystem::canonical(inst.Path("bin/gravnel")));

  if (c.signal == SIGUSR1) {
    ASSERT_TRUE(e2e::WaitUntil(kWaitMs, [&] { return Count(s.Client(), 10, 10, 200, 150).other == 200 * 150; }))
        << "the second picture never came; " << DescribeStatus(module.WaitExit(0)) << "\n" << ReadFile(log);
    ASSERT_EQ(s.Client().Capture(100, 80, 1, 1)[0], kBlue);
    module.Signal(SIGUSR1);
    EXPECT_TRUE(WaitForKite(s.Client(), 10, 10, 200, 150, seen))
        << "not back at the first picture: " << Describe(seen) << "; " << DescribeStatus(module.WaitExit(0)) << "\n"
        << ReadFile(log);
    EXPECT_TRUE(module.Running()) << DescribeStatus(module.WaitExit(0)) << "\n" << ReadFile(log);
  }
  module.Signal(SIGTERM);
  const auto status = module.WaitExit(kWaitMs);
  ASSERT_TRUE(status) << "the module still runs after SIGTERM";
  EXPECT_TRUE(e2e::DiedOfSigterm(status)) << DescribeStatus(status) << "\n" << ReadFile(log);
  EXPECT_EQ(s.Client().CloseRequestsReceived(), 0) << "the host window was asked to close";
}

INSTANTIATE_TEST_SUITE_P(Hosts, E2eXsecurelockModule,
                         ::testing::Values(ModuleCase{"DecimalWindowSigusr1", false, SIGUSR1},
                                           ModuleCase{"HexWindowSigterm", true, SIGTERM}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
