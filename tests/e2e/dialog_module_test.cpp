// The dialogs come from a module the program loads when it shows one: the show in each of its
// modes maps no GTK library, the dialog does, and an installed program finds its module.
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <thread>

#include "tests/e2e/support/Installation.h"
#include "tests/e2e/support/SaverSession.h"

namespace {

using e2e::SaverSession;

constexpr const char* kDialogTitle = "Pictalune Version2.2";

// The libraries of the dialog toolkit and our module, as /proc/PID/maps names them.
std::string ToolkitMapped(long pid) {
  const std::string maps = e2e::ReadFile("/proc/" + std::to_string(pid) + "/maps");
  std::string found;
  for (const char* name : {"libgtk-3", "libgdk-3", "libgdk_pixbuf", "libpango", "gravnel-gtk"})
    if (maps.find(name) != std::string::npos) found += std::string(name) + " ";
  return found;
}

bool WaitForPixel(SaverSession& s, int x, int y, std::uint32_t colour) {
  const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(e2e::kShowMs);
  while (std::chrono::steady_clock::now() < end) {
    if (s.Client().Capture(x, y, 1, 1)[0] == colour) return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  return false;
}

struct ShowCase {
  const char* name;
  bool host;  // the picture goes into a host window at (10, 10), given as the mode says
  bool root;  // --root with XSCREENSAVER_WINDOW, else /P and the window's id
};

TEST(E2eDialogModule, TheShowMapsNoToolkitInAnyMode) {
  const ShowCase cases[] = {{"/S", false, false}, {"/P", true, false}, {"--root", true, true}};
  for (const ShowCase& c : cases) {
    SCOPED_TRACE(c.name);
    SaverSession s(320, 240);
    s.WriteRedShow();
    std::vector<std::string> args{c.name}, env;
    Window host = 0;
    if (c.host) {
      host = s.Client().CreateHost(100, 80, "host");
      if (c.root)
        env.push_back("XSCREENSAVER_WINDOW=" + std::to_string(host));
      else
        args.push_back(std::to_string(host));
    }
    auto show = s.Start(args, env);
    ASSERT_TRUE(WaitForPixel(s, c.host ? 10 : 0, c.host ? 10 : 0, e2e::kRedShowPixel)) << s.ProgramLog();
    EXPECT_EQ(ToolkitMapped(show.Pid()), "") << "mapped by " << c.name;
    ASSERT_TRUE(show.Running());
  }
}

// The check above can see the libraries: the dialog maps them.
TEST(E2eDialogModule, TheDialogLoadsTheModule) {
  SaverSession s;
  auto p = s.Start({"/C"});
  ASSERT_TRUE(s.Client().WaitForWindow(
      [&](const e2e::WindowInfo& i) { return i.pid == p.Pid() && i.title == kDialogTitle && i.mapped; }, 10000))
      << s.ProgramLog();
  const std::string mapped = ToolkitMapped(p.Pid());
  EXPECT_NE(mapped.find("libgtk-3"), std::string::npos) << mapped;
  EXPECT_NE(mapped.find("gravnel-gtk"), std::string::npos) << mapped;
}

// Installed, the program finds the module where the install put it, not in the build tree.
TEST(E2eDialogModule, AnInstalledProgramOpensItsDialog) {
  e2e::Installation inst;
  SaverSession s;
  const std::string log = s.Home().Path() + "/installed.log";
  e2e::ChildProcess p({inst.Path("bin/gravnel"), "/C"}, s.Environment(), log);
  ASSERT_TRUE(s.Client().WaitForWindow(
      [&](const e2e::WindowInfo& i) { return i.pid == p.Pid() && i.title == kDialogTitle && i.mapped; }, 10000))
      << e2e::ReadFile(log);
  const std::string maps = e2e::ReadFile("/proc/" + std::to_string(p.Pid()) + "/maps");
  EXPECT_NE(maps.find(inst.Prefix() + "/libexec/gravnel/gravnel-gtk.so"), std::string::npos) << maps;
}

// Without its module the program cannot show the dialog: it says so and ends, rather than hang.
TEST(E2eDialogModule, WithoutItsModuleTheDialogModeSaysWhyAndEnds) {
  e2e::Installation inst;
  ASSERT_TRUE(std::filesystem::remove(inst.Path("libexec/gravnel/gravnel-gtk.so")));
  SaverSession s;
  const std::string log = s.Home().Path() + "/installed.log";
  e2e::ChildProcess p({inst.Path("bin/gravnel"), "/C"}, s.Environment(), log);
  const auto status = p.WaitExit(e2e::kExitMs);
  ASSERT_TRUE(status) << "still running";
  EXPECT_TRUE(WIFEXITED(*status)) << e2e::DescribeStatus(status);
  EXPECT_NE(e2e::ReadFile(log).find("gravnel: cannot load the dialogs: "), std::string::npos) << e2e::ReadFile(log);
}

}  // namespace
