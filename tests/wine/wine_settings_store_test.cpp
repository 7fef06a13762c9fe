// Where gravnel.scr keeps its settings on Windows for a user who may not write the Windows
// directory: OK writes the user's copy in the VirtualStore, as the platform's file virtualisation
// would, and both the dialog and the show read that copy first.
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <sstream>

#include "settings/SettingsKeys.h"
#include "tests/e2e/support/WaitUntil.h"
#include "tests/wine/support/ReadOnlyFolders.h"
#include "tests/wine/support/WineSession.h"

namespace {

using e2e::DescribeStatus;
using wine::WineSession;

// A picture on red ("BackColor=0000FF"): the show fills the screen with it. The built-in
// pictures are drawn on other grounds.
constexpr std::uint32_t kRed = 0xFF0000;
const std::string kRedPicture = "BackColor=0000FF\r\n[MojieName=red]\r\nA\r\n[END]\r\n";

std::string Unhex(const std::string& hex) {
  std::string out;
  if (hex == "-") return out;
  for (std::size_t i = 0; i + 1 < hex.size(); i += 2) out += static_cast<char>(std::stoi(hex.substr(i, 2), nullptr, 16));
  return out;
}

std::map<std::string, std::string> Section(const std::string& text, const std::string& section) {
  std::map<std::string, std::string> out;
  for (const auto& [key, value] : wine::ProfileSection(text, section)) out[key] = value;
  return out;
}

// gravnel.scr /C, OK (Return) at once; whether it closed.
::testing::AssertionResult OkInDialog(WineSession& s) {
  auto dialog = s.Start(GRAVNEL_SCR, {"/C"}, "dialog");
  const auto window = s.WaitForWindowOf(dialog, 200);
  if (!window) return ::testing::AssertionFailure() << "no dialog; " << DescribeStatus(dialog.WaitExit(0)) << "\n" << s.Log("dialog");
  // Until the dialog is up with its controls, a key could reach it before it takes keys.
  auto probe = s.Start(GRAVNEL_WINE_PROGRAMS "/read_dialog.exe", {"Pictalune Version2.2"}, "probe");
  if (probe.WaitExit(wine::kStartMs * 2) != std::optional<int>(0)) return ::testing::AssertionFailure() << "the dialog did not come up";
  s.Click(window->x + 8, window->y + window->height - 8);
  s.SendKeyTo(window->id, "Return");
  if (dialog.WaitExit(wine::kStartMs) != std::optional<int>(0))
    return ::testing::AssertionFailure() << "OK did not close the dialog";
  return ::testing::AssertionSuccess();
}

// gravnel.scr /S: whether the screen comes to be mostly `colour` (the picture's ground). A key
// ends the show.
::testing::AssertionResult ShowsGround(WineSession& s, std::uint32_t colour) {
  auto saver = s.Start(GRAVNEL_SCR, {"/S"}, "saver");
  const auto window = s.WaitForWindowOf(saver, 640);
  if (!window) return ::testing::AssertionFailure() << "no show; " << DescribeStatus(saver.WaitExit(0)) << "\n" << s.Log("saver");
  std::size_t share = 0;
  const bool shown = e2e::WaitUntil(
      wine::kStartMs,
      [&] {
        const auto screen = s.Client().Capture(0, 0, 640, 480);
        share = 0;
        for (std::uint32_t pixel : screen) share += pixel == colour;
        return share * 10 > screen.size() * 9;
      },
      100);
  s.SendKeyTo(window->id, "space");
  if (saver.WaitExit(wine::kStartMs) != std::optional<int>(0)) return ::testing::AssertionFailure() << "a key did not end the show";
  if (!shown) return ::testing::AssertionFailure() << "the screen is not the picture's ground: " << share << " pixels of it";
  return ::testing::AssertionSuccess();
}

TEST(WineSettingsStore, ARefusedWindowsDirectoryGetsTheUsersCopyWhichTheShowReads) {
  ASSERT_TRUE(std::filesystem::exists(GRAVNEL_SCR)) << GRAVNEL_SCR << " was not built";
  WineSession s;
  wine::WriteFile(s.FilesDir() + "/red.txt", kRedPicture);
  const std::string red = WineSession::WindowsPath("red.txt");
  // What the copy must start from: another program's section, and values the dialog shows.
  const std::string original = "[Other]\r\nKept=yes\r\n[General]\r\nFilez=" + red +
                               ";\r\nFixedTime=True\r\nFixedTimeCount=70\r\nTopMargin=3\r\n";
  wine::WriteFile(s.SettingsFile(), original);
  wine::ReadOnlyFolders readOnly;
  const std::string why = readOnly.Add(s.WindowsDir());
  if (!why.empty()) GTEST_SKIP() << "no read-only Windows directory here: " << why;

  ASSERT_TRUE(OkInDialog(s));
  EXPECT_EQ(wine::ReadFile(s.SettingsFile()), original) << "the Windows directory's file changed";
  const std::string copy = wine::ReadFile(s.VirtualStoreFile());
  ASSERT_FALSE(copy.empty()) << "no copy at " << s.VirtualStoreFile() << "\n" << s.Log("dialog") << s.Log("probe");
  EXPECT_EQ(Section(copy, "Other"), (std::map<std::string, std::string>{{"Kept", "yes"}}));
  const auto general = Section(copy, SettingsKeys::kSection);
  for (LPCSTR key : SettingsKeys::kOrder) EXPECT_EQ(general.count(key), 1u) << key << " is not in the copy";
  EXPECT_EQ(general.size(), std::size(SettingsKeys::kOrder));
  const std::map<std::string, std::string> kept = {
      {"Filez", red + ";"}, {"FixedTime", "True"}, {"FixedTimeCount", "70"}, {"TopMargin", "3"}, {"Shrink", "True"}};
  for (const auto& [key, value] : kept) EXPECT_EQ(general.count(key) ? general.at(key) : "(none)", value) << key;

  EXPECT_TRUE(ShowsGround(s, kRed)) << "the show does not read the copy's Filez";
}

TEST(WineSettingsStore, TheUsersCopyIsReadFirstAndWrittenOnceItExists) {
  ASSERT_TRUE(std::filesystem::exists(GRAVNEL_SCR)) << GRAVNEL_SCR << " was not built";
  WineSession s;
  wine::WriteFile(s.FilesDir() + "/red.txt", kRedPicture);
  // The Windows directory's file names nothing, so only the copy can make the show red.
  const std::string original = "[General]\r\nFilez=\r\nZoomLevel=150\r\n";
  wine::WriteFile(s.SettingsFile(), original);
  std::filesystem::create_directories(std::filesystem::path(s.VirtualStoreFile()).parent_path());
  wine::WriteFile(s.VirtualStoreFile(), "[General]\r\nFilez=" + WineSession::WindowsPath("red.txt") + ";\r\n");

  ASSERT_TRUE(ShowsGround(s, kRed)) << "the show read the Windows directory's file";
  ASSERT_TRUE(OkInDialog(s));
  EXPECT_EQ(wine::ReadFile(s.SettingsFile()), original) << "written to the Windows directory, past the copy";
  const auto general = Section(wine::ReadFile(s.VirtualStoreFile()), SettingsKeys::kSection);
  EXPECT_EQ(general.size(), std::size(SettingsKeys::kOrder));
  EXPECT_EQ(general.count("ZoomLevel") ? general.at("ZoomLevel") : "(none)", "100") << "the dialog read the other file";
}

TEST(WineSettingsStore, WithNeitherWritableOkSaysSoAndTheDialogStaysWithNothingLost) {
  ASSERT_TRUE(std::filesystem::exists(GRAVNEL_SCR)) << GRAVNEL_SCR << " was not built";
  WineSession s;
  const std::string original = "[General]\r\nFixedTimeCount=70\r\n";
  wine::WriteFile(s.SettingsFile(), original);
  // The user's local application data, where the copy's folder would be made.
  const std::string local = std::filesystem::path(s.VirtualStoreFile()).parent_path().parent_path().parent_path();
  wine::ReadOnlyFolders readOnly;
  for (const std::string& dir : {s.WindowsDir(), local})
    if (const std::string why = readOnly.Add(dir); !why.empty()) GTEST_SKIP() << "no read-only folder here: " << why;

  auto dialog = s.Start(GRAVNEL_SCR, {"/C"}, "dialog");
  const auto window = s.WaitForWindowOf(dialog, 200);
  ASSERT_TRUE(window) << "no dialog; " << DescribeStatus(dialog.WaitExit(0)) << "\n" << s.Log("dialog");
  auto up = s.Start(GRAVNEL_WINE_PROGRAMS "/read_dialog.exe", {"Pictalune Version2.2"}, "up");
  ASSERT_EQ(up.WaitExit(wine::kStartMs * 2), std::optional<int>(0)) << "the dialog did not come up";
  s.Click(window->x + 8, window->y + window->height - 8);
  s.SendKeyTo(window->id, "Return");

  // The message, in a box of its own over the dialog, names the file and why.
  const long pid = dialog.Pid();
  const auto box = s.Client().WaitForWindow(
      [&](const e2e::WindowInfo& w) { return w.pid == pid && w.mapped && w.id != window->id; }, wine::kStartMs);
  ASSERT_TRUE(box) << "no message; " << DescribeStatus(dialog.WaitExit(0));
  auto probe = s.Start(GRAVNEL_WINE_PROGRAMS "/read_dialog.exe", {"Gravnel"}, "message");
  ASSERT_EQ(probe.WaitExit(wine::kStartMs * 2), std::optional<int>(0)) << s.Log("message");
  // Lines "control <id> <place> <text in hex>": the one that names the file.
  std::string message;
  std::istringstream lines(s.Log("message"));
  for (std::string line; std::getline(lines, line);) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (line.rfind("control ", 0) != 0) continue;
    const std::string text = Unhex(line.substr(line.find_last_of(' ') + 1));
    if (text.find("Gravnel.ini") != std::string::npos) message = text;
  }
  EXPECT_NE(message.find("cannot be saved"), std::string::npos) << s.Log("message");
  EXPECT_NE(message.find("Gravnel.ini: "), std::string::npos) << "no file and reason in: " << message;
  EXPECT_FALSE(dialog.WaitExit(0)) << "the dialog closed";

  // Past the message the dialog is still there; Cancel then leaves everything as it was.
  s.SendKeyTo(box->id, "Return");
  ASSERT_TRUE(s.Client().WaitForNoWindow([&](const e2e::WindowInfo& w) { return w.id == box->id && w.mapped; },
                                         wine::kStartMs));
  EXPECT_FALSE(dialog.WaitExit(0)) << "the dialog closed with the message";
  s.SendKeyTo(window->id, "Escape");
  EXPECT_EQ(dialog.WaitExit(wine::kStartMs), std::optional<int>(0));
  EXPECT_EQ(wine::ReadFile(s.SettingsFile()), original);
  EXPECT_FALSE(std::filesystem::exists(s.VirtualStoreFile()));
}

}  // namespace
