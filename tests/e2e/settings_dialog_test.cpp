// The real program in settings mode on a private X server: the dialog it shows, keyboard input
// that changes a check box and an edit, Enter that saves, Escape that leaves the file alone.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <algorithm>
#include <cstdio>
#include <set>
#include <string>

#include "tests/e2e/settings_dialog_files.h"
#include "tests/e2e/support/SaverSession.h"
#include "tests/e2e/support/WaitUntil.h"

namespace {

using e2e::DescribeStatus;
using e2e::SaverSession;

using settings_dialog::kTitle;
using settings_dialog::ReadFile;
using settings_dialog::Settings;
using settings_dialog::WriteFile;

// Writes the window's pixels as a binary PPM, which the project's README shows as a PNG.
void SavePpm(const std::string& path, const std::vector<std::uint32_t>& pixels, int width, int height) {
  std::FILE* f = std::fopen(path.c_str(), "wb");
  if (!f) return;
  std::fprintf(f, "P6\n%d %d\n255\n", width, height);
  for (std::uint32_t p : pixels) {
    const unsigned char rgb[3] = {static_cast<unsigned char>(p >> 16), static_cast<unsigned char>(p >> 8),
                                  static_cast<unsigned char>(p)};
    std::fwrite(rgb, 1, 3, f);
  }
  std::fclose(f);
}

class E2eSettingsDialog : public ::testing::Test {
protected:
  E2eSettingsDialog() : s(1024, 768) {
    a = s.Home().Sub("pics") + "/a.txt";
    b = s.Home().Path() + "/pics/b.txt";
    WriteFile(a, "[MojieName=a]\n[END]\n");
    WriteFile(b, "[MojieName=b]\n[END]\n");
    ini = s.ConfigDir() + "/Gravnel.ini";
    WriteFile(ini, Settings(a + ";" + s.Home().Path() + "/gone.txt;" + b + ";", "False", "100"));
  }

  // Starts `gravnel /C` and waits for its dialog; the pointer rests on it so that, with no
  // window manager, the keyboard reaches it.
  e2e::WindowInfo Open(e2e::ChildProcess& p) {
    auto w = s.Client().WaitForWindow(
        [&](const e2e::WindowInfo& i) { return i.pid == p.Pid() && i.title == kTitle && i.mapped; }, 10000);
    if (!w) {
      ADD_FAILURE() << "no dialog; " << DescribeStatus(p.WaitExit(0));
      return {};
    }
    PointAt(*w);
    return *w;
  }

  // With no window manager the keyboard goes to the window under the pointer. The keys come from
  // another connection than the move, so the move must be done (--sync waits until the server
  // has the pointer there) before they are sent; the server then hands them over in order.
  void PointAt(const e2e::WindowInfo& w) {
    s.Xdotool({"mousemove", "--sync", std::to_string(w.x + w.width / 2), std::to_string(w.y + w.height - 5)});
  }

  // What the program printed, for a failure's message.
  std::string Log() const { return "\n" + ReadFile(s.Home().Path() + "/gravnel.log"); }

  SaverSession s;
  std::string a, b, ini;
};

TEST_F(E2eSettingsDialog, ShowsTheDialogCentredAndEnterSavesTheKeyboardsChanges) {
  auto p = s.Start({"/C"});
  const e2e::WindowInfo w = Open(p);
  ASSERT_NE(w.id, 0u);
  EXPECT_NEAR(w.x + w.width / 2, 512, 2);
  EXPECT_NEAR(w.y + w.height / 2, 384, 2);
  EXPECT_GT(w.width, 300);
  EXPECT_GT(w.height, 300);

  // Mapped comes before painted: the capture waits until the controls are drawn.
  std::vector<std::uint32_t> pixels;
  std::set<std::uint32_t> colours;
  e2e::WaitUntil(
      5000,
      [&] {
        pixels = s.Client().Capture(w.x, w.y, w.width, w.height);
        colours = std::set<std::uint32_t>(pixels.begin(), pixels.end());
        return colours.size() > 10;
      },
      50);
  ASSERT_EQ(pixels.size(), static_cast<size_t>(w.width) * static_cast<size_t>(w.height));
  EXPECT_GT(colours.size(), 10u) << "a drawn dialog, not an empty window";
#ifdef GRAVNEL_E2E_OUTPUT_DIR
  SavePpm(std::string(GRAVNEL_E2E_OUTPUT_DIR) + "/settings-dialog.ppm", pixels, w.width, w.height);
#endif

  // The focus starts on the list; Tab skips the disabled Delete, Up and Down and the hidden
  // Preview: Add, then Random, whose box Space checks. Five more reach the ZoomLevel edit, whose
  // text the focus selects, so typing replaces it.
  ASSERT_EQ(s.Xdotool({"key", "--delay", "40", "Tab", "Tab", "space"}), 0);
  ASSERT_EQ(s.Xdotool({"key", "--delay", "40", "Tab", "Tab", "Tab", "Tab", "Tab"}), 0);
  ASSERT_EQ(s.Xdotool({"type", "--delay", "40", "250"}), 0);
  ASSERT_EQ(s.Xdotool({"key", "Return"}), 0);
  const auto status = p.WaitExit(20000);
  ASSERT_TRUE(status && WIFEXITED(*status) && WEXITSTATUS(*status) == 0) << DescribeStatus(status) << Log();
  // The missing file left the list at open, and is not written back.
  EXPECT_EQ(ReadFile(ini), Settings(a + ";" + b + ";", "True", "250"));
}

TEST_F(E2eSettingsDialog, AddTakesAFileFromGtksChooserToTheTopOfTheList) {
  const std::string c = s.Home().Path() + "/pics/c.txt";
  WriteFile(c, "[MojieName=c]\n[END]\n");
  auto p = s.Start({"/C"});
  const e2e::WindowInfo w = Open(p);
  ASSERT_NE(w.id, 0u);
  ASSERT_EQ(s.Xdotool({"key", "--delay", "40", "Tab", "space"}), 0);  // Add
  auto chooser = s.Client().WaitForWindow(
      [&](const e2e::WindowInfo& i) { return i.pid == p.Pid() && i.title == "Open" && i.mapped; }, 10000);
  ASSERT_TRUE(chooser) << DescribeStatus(p.WaitExit(0)) << Log();
  // The chooser sizes itself once shown, then is kept within the screen.
  const auto within = [](const e2e::WindowInfo& i) {
    return i.x >= 0 && i.y >= 0 && i.x + i.width <= 1024 && i.y + i.height <= 768;
  };
  e2e::WaitUntil(
      10000,
      [&] {
        for (const e2e::WindowInfo& i : s.Client().WindowsOf(p.Pid()))
          if (i.id == chooser->id) chooser = i;
        return within(*chooser);
      },
      50);
  EXPECT_LE(chooser->x + chooser->width, 1024);
  EXPECT_LE(chooser->y + chooser->height, 768);
  EXPECT_GE(chooser->x, 0);
  EXPECT_GE(chooser->y, 0);
  PointAt(*chooser);
  ASSERT_EQ(s.Xdotool({"key", "ctrl+l"}), 0);
  ASSERT_EQ(s.Xdotool({"type", "--delay", "20", c}), 0);
  ASSERT_EQ(s.Xdotool({"key", "Return"}), 0);
  // The keys below are meant for the settings dialog: typing them while the chooser is still up
  // would send them astray, so its going is a condition, not a hope.
  const bool chooserGone = e2e::WaitUntil(
      10000,
      [&] {
        const auto windows = s.Client().WindowsOf(p.Pid());
        return std::none_of(windows.begin(), windows.end(),
                            [](const e2e::WindowInfo& i) { return i.title == "Open" && i.mapped; });
      },
      50);
  ASSERT_TRUE(chooserGone) << "the file chooser is still open after Return" << Log();
  PointAt(w);
  // The focus is still on Add, where Enter would press Add again, as on the platform: back to
  // the list first, where Enter is OK.
  ASSERT_EQ(s.Xdotool({"key", "--delay", "40", "shift+Tab", "Return"}), 0);
  const auto status = p.WaitExit(20000);
  ASSERT_TRUE(status && WIFEXITED(*status) && WEXITSTATUS(*status) == 0) << DescribeStatus(status) << Log();
  EXPECT_EQ(ReadFile(ini), Settings(c + ";" + a + ";" + b + ";", "False", "100"));
}

TEST_F(E2eSettingsDialog, EscapeLeavesTheFileByteForByteUnchanged) {
  const std::string before = ReadFile(ini);
  auto p = s.Start({"/C"});
  ASSERT_NE(Open(p).id, 0u);
  ASSERT_EQ(s.Xdotool({"key", "--delay", "40", "Tab", "Tab", "space", "Tab", "Tab", "Tab", "Tab", "Tab"}), 0);
  ASSERT_EQ(s.Xdotool({"type", "--delay", "40", "7"}), 0);
  ASSERT_EQ(s.Xdotool({"key", "Escape"}), 0);
  const auto status = p.WaitExit(20000);
  ASSERT_TRUE(status && WIFEXITED(*status)) << DescribeStatus(status) << Log();
  EXPECT_EQ(ReadFile(ini), before);
}

TEST_F(E2eSettingsDialog, AStoredValueOutOfRangeIsReportedBeforeTheDialogAndOkIsRefused) {
  WriteFile(ini, Settings(a + ";", "False", "0"));
  const std::string before = ReadFile(ini);
  auto p = s.Start({"/C"});
  // The framework's message comes first, modal to the dialog.
  auto message = s.Client().WaitForWindow(
      [&](const e2e::WindowInfo& i) { return i.pid == p.Pid() && i.title == "Gravnel" && i.mapped; }, 10000);
  ASSERT_TRUE(message) << DescribeStatus(p.WaitExit(0));
  PointAt(*message);
  ASSERT_EQ(s.Xdotool({"key", "Return"}), 0);
  const e2e::WindowInfo w = Open(p);
  ASSERT_NE(w.id, 0u);
  ASSERT_EQ(s.Xdotool({"key", "Return"}), 0);  // OK: refused, the message again
  auto again = s.Client().WaitForWindow(
      [&](const e2e::WindowInfo& i) { return i.pid == p.Pid() && i.title == "Gravnel" && i.mapped; }, 5000);
  ASSERT_TRUE(again);
  PointAt(*again);
  ASSERT_EQ(s.Xdotool({"key", "Return"}), 0);
  EXPECT_TRUE(p.Running());
  PointAt(w);
  ASSERT_EQ(s.Xdotool({"key", "Escape"}), 0);
  EXPECT_TRUE(p.WaitExit(20000));
  EXPECT_EQ(ReadFile(ini), before);
}

}  // namespace
