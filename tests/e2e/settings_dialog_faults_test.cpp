// The real settings dialog on a private X server when things go wrong around it: a settings file
// that cannot be written (a full tmpfs, a read-only folder), its windows destroyed by another
// client, and a file list far past the platform's 32 KB value buffer.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <string>

#include "tests/e2e/settings_dialog_files.h"
#include "tests/e2e/support/SaverSession.h"
#include "tests/unit/settingsdlg_private_mount.h"

namespace {

using e2e::DescribeStatus;
using e2e::SaverSession;

using settings_dialog::kTitle;
using settings_dialog::ReadFile;
using settings_dialog::Settings;
using settings_dialog::WriteFile;

constexpr const char* kMessageTitle = "Gravnel";

class E2eSettingsDialogFaults : public ::testing::Test {
protected:
  E2eSettingsDialogFaults() : s(1024, 768) {
    a = s.Home().Sub("pics") + "/a.txt";
    WriteFile(a, "[MojieName=a]\n[END]\n");
    ini = s.ConfigDir() + "/Gravnel.ini";
    std::filesystem::create_directories(s.ConfigDir());
  }

  std::optional<e2e::WindowInfo> WaitTitled(e2e::ChildProcess& p, const std::string& title, int timeoutMs = 20000) {
    return s.Client().WaitForWindow(
        [&](const e2e::WindowInfo& i) { return i.pid == p.Pid() && i.title == title && i.mapped; }, timeoutMs);
  }
  bool Shown(e2e::ChildProcess& p, const std::string& title) {
    const auto windows = s.Client().WindowsOf(p.Pid());
    return std::any_of(windows.begin(), windows.end(),
                       [&](const e2e::WindowInfo& i) { return i.title == title && i.mapped; });
  }
  // With no window manager the keyboard goes to the window under the pointer.
  void PointAt(const e2e::WindowInfo& w) {
    s.Xdotool({"mousemove", "--sync", std::to_string(w.x + w.width / 2), std::to_string(w.y + w.height - 5)});
  }
  std::string Log() const { return "\n" + s.ProgramLog(); }

  SaverSession s;
  std::string a, ini;
};

// OK on a full tmpfs, and on a read-only folder: the message, the dialog still open, the old file
// as it was; once there is room (or the folder is writable again), OK saves the new values.
TEST_F(E2eSettingsDialogFaults, OkThatCannotWriteShowsTheMessageAndKeepsTheDialogOpen) {
  const std::string config = s.ConfigDir(), filler = config + "/filler";
  struct Case {
    const char* name;
    std::function<std::string(PrivateMount&)> mount;  // before the settings are written
    std::function<std::string(PrivateMount&)> block;  // while the dialog is open
    std::function<std::string(PrivateMount&)> unblock;
  };
  const Case cases[] = {
      {"a full tmpfs", [&](PrivateMount& m) { return m.Tmpfs(config, "size=16k,mode=0700"); },
       [&](PrivateMount&) {
         PrivateMount::FillUp(filler);
         return std::string();
       },
       [&](PrivateMount&) {
         std::filesystem::remove(filler);
         return std::string();
       }},
      {"a read-only folder", [](PrivateMount&) { return PrivateMount::Possible(); },
       [&](PrivateMount& m) { return m.ReadOnly(config); }, [](PrivateMount& m) { return m.MakeWritable(); }},
  };
  std::string skipped;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    PrivateMount mount;
    if (const std::string why = c.mount(mount); !why.empty()) {
      skipped += std::string(c.name) + ": " + why + "\n";
      continue;
    }
    WriteFile(ini, Settings(a + ";", "False", "100"));
    const std::string before = ReadFile(ini);
    auto p = s.Start({"/C"});
    const auto dialog = WaitTitled(p, kTitle);
    ASSERT_TRUE(dialog) << DescribeStatus(p.WaitExit(0)) << Log();
    ASSERT_EQ(c.block(mount), "");
    PointAt(*dialog);
    // Tab past the list and Add to Random, which Space checks; Return is OK.
    ASSERT_EQ(s.Xdotool({"key", "--delay", "40", "Tab", "Tab", "space", "Return"}), 0);
    const auto message = WaitTitled(p, kMessageTitle);
    ASSERT_TRUE(message) << "no message; " << DescribeStatus(p.WaitExit(0)) << Log();
    EXPECT_TRUE(p.Running());
    EXPECT_TRUE(Shown(p, kTitle)) << "the dialog stays open";
    EXPECT_EQ(ReadFile(ini), before);

    ASSERT_EQ(c.unblock(mount), "");
    PointAt(*message);
    ASSERT_EQ(s.Xdotool({"key", "Return"}), 0);
    ASSERT_TRUE(s.Client().WaitForNoWindow(
        [&](const e2e::WindowInfo& i) { return i.pid == p.Pid() && i.title == kMessageTitle && i.mapped; }, 10000));
    ASSERT_TRUE(p.Running()) << DescribeStatus(p.WaitExit(0)) << Log();
    PointAt(*dialog);
    ASSERT_EQ(s.Xdotool({"key", "Return"}), 0);
    const auto status = p.WaitExit(e2e::kExitMs);
    ASSERT_TRUE(status && WIFEXITED(*status) && WEXITSTATUS(*status) == 0) << DescribeStatus(status) << Log();
    EXPECT_EQ(ReadFile(ini), Settings(a + ";", "True", "100")) << "the change made before the failed OK is saved";
  }
  if (!skipped.empty()) GTEST_SKIP() << "cases that need a mount did not run:\n" << skipped;
}

// `xdotool windowclose` (XDestroyWindow) on the dialog, on its message boxes and on its file
// chooser: the process ends as Cancel ends it, and the settings file is as it was.
TEST_F(E2eSettingsDialogFaults, AWindowDestroyedByAnotherClientEndsTheProcessAsCancel) {
  struct Case {
    const char* name;
    std::string zoomLevel;                       // stored; 0 gives a message before the dialog shows
    bool settingsFolder;                         // a folder in the settings file's place: OK fails
    std::vector<std::string> keys;               // given to the dialog before the window is looked for
    const char* target;                          // the title of the window destroyed
    const char* over = nullptr;                  // a window that must be open over it first
  };
  const Case cases[] = {
      {"the dialog", "100", false, {}, kTitle},
      {"the message box before the dialog shows", "0", false, {}, kMessageTitle},
      {"the message box of a failed OK", "100", true, {"Tab", "Tab", "space", "Return"}, kMessageTitle},
      {"the file chooser", "100", false, {"Tab", "space"}, "Open"},
      {"the dialog while its file chooser is open", "100", false, {"Tab", "space"}, kTitle, "Open"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::filesystem::remove_all(ini);
    if (c.settingsFolder) std::filesystem::create_directories(ini);
    else WriteFile(ini, Settings(a + ";", "False", c.zoomLevel));
    const std::string before = c.settingsFolder ? "" : ReadFile(ini);
    auto p = s.Start({"/C"});
    if (!c.keys.empty()) {
      const auto dialog = WaitTitled(p, kTitle);
      ASSERT_TRUE(dialog) << DescribeStatus(p.WaitExit(0)) << Log();
      PointAt(*dialog);
      std::vector<std::string> args{"key", "--delay", "40"};
      args.insert(args.end(), c.keys.begin(), c.keys.end());
      ASSERT_EQ(s.Xdotool(args), 0);
    }
    if (c.over) {
      ASSERT_TRUE(WaitTitled(p, c.over)) << DescribeStatus(p.WaitExit(0)) << Log();
    }
    const auto target = WaitTitled(p, c.target);
    ASSERT_TRUE(target) << DescribeStatus(p.WaitExit(0)) << Log();
    ASSERT_EQ(s.Xdotool({"windowclose", std::to_string(target->id)}), 0);
    const auto status = p.WaitExit(e2e::kExitMs);
    if (!status) {
      ADD_FAILURE() << "still running after its window was destroyed" << Log();
      continue;  // the next case's own process; this one is killed as it goes
    }
    EXPECT_TRUE(WIFEXITED(*status) && WEXITSTATUS(*status) == 0) << DescribeStatus(status) << Log();
    if (c.settingsFolder) {
      EXPECT_TRUE(std::filesystem::is_directory(ini) && std::filesystem::is_empty(ini));
    } else {
      EXPECT_EQ(ReadFile(ini), before);
    }
  }
}

// A file chooser selection of three files, two with names the list cannot hold (';', a line
// feed): a message, and OK saves the third.
TEST_F(E2eSettingsDialogFaults, AddRefusesNamesTheListCannotHoldAndSavesTheRest) {
  const std::string dir = s.Home().Sub("choose");
  for (const char* name : {"good.txt", "cats;dogs.txt", "two\nlines.txt"})
    WriteFile(dir + "/" + name, "[MojieName=x]\n[END]\n");
  WriteFile(ini, Settings(a + ";", "False", "100"));
  const std::string before = ReadFile(ini);
  // The chooser opens in the program's current folder, which it takes from the test.
  const std::string cwd = std::filesystem::current_path().string();
  std::filesystem::current_path(dir);
  auto p = s.Start({"/C"});
  std::filesystem::current_path(cwd);
  const auto dialog = WaitTitled(p, kTitle);
  ASSERT_TRUE(dialog) << DescribeStatus(p.WaitExit(0)) << Log();
  PointAt(*dialog);
  ASSERT_EQ(s.Xdotool({"key", "--delay", "40", "Tab", "space"}), 0);  // Add
  const auto chooser = WaitTitled(p, "Open");
  ASSERT_TRUE(chooser) << DescribeStatus(p.WaitExit(0)) << Log();
  PointAt(*chooser);
  // Every file of the folder, then Open.
  ASSERT_EQ(s.Xdotool({"key", "--delay", "200", "ctrl+a", "Return"}), 0);
  const auto message = WaitTitled(p, kMessageTitle);
  ASSERT_TRUE(message) << "no message; " << DescribeStatus(p.WaitExit(0)) << Log();
  EXPECT_EQ(ReadFile(ini), before);
  PointAt(*message);
  ASSERT_EQ(s.Xdotool({"key", "Return"}), 0);
  ASSERT_TRUE(s.Client().WaitForNoWindow(
      [&](const e2e::WindowInfo& i) {
        return i.pid == p.Pid() && (i.title == kMessageTitle || i.title == "Open") && i.mapped;
      },
      10000));
  PointAt(*dialog);
  // The focus is on Add, where Enter would press Add again: back to the list, where it is OK.
  ASSERT_EQ(s.Xdotool({"key", "--delay", "40", "shift+Tab", "Return"}), 0);
  const auto status = p.WaitExit(e2e::kExitMs);
  ASSERT_TRUE(status && WIFEXITED(*status) && WEXITSTATUS(*status) == 0) << DescribeStatus(status) << Log();
  EXPECT_EQ(ReadFile(ini), Settings(dir + "/good.txt;" + a + ";", "False", "100"));
}

// 5,000 files, far past the platform's 32 KB value buffer: OK writes them all, and the dialog
// opened again shows them all, so its OK writes them all again, in the same order.
TEST_F(E2eSettingsDialogFaults, FiveThousandFilesSurviveOkAndReopening) {
  std::string filez;
  for (int i = 0; i < 5000; ++i) {
    const std::string path = s.Home().Path() + "/pics/picture-" + std::to_string(10000 + i) + ".txt";
    WriteFile(path, "[MojieName=p]\n[END]\n");
    filez += path + ";";
  }
  WriteFile(ini, Settings(filez, "False", "100"));
  for (const char* random : {"True", "False"}) {
    SCOPED_TRACE(random);
    auto p = s.Start({"/C"});
    const auto dialog = WaitTitled(p, kTitle, 60000);
    ASSERT_TRUE(dialog) << DescribeStatus(p.WaitExit(0)) << Log();
    PointAt(*dialog);
    ASSERT_EQ(s.Xdotool({"key", "--delay", "40", "Tab", "Tab", "space", "Return"}), 0);  // Random toggles, OK
    const auto status = p.WaitExit(60000);
    ASSERT_TRUE(status && WIFEXITED(*status) && WEXITSTATUS(*status) == 0) << DescribeStatus(status) << Log();
    EXPECT_EQ(ReadFile(ini), Settings(filez, random, "100"));
  }
}

}  // namespace
