// gravnel-setup.exe /S under Wine, as an administrator installs it: gravnel.scr in the system
// folder and an entry in Programs and Features, whose quiet uninstaller takes both away again
// and keeps the user's settings.
#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <string>

#include "tests/e2e/support/WaitUntil.h"
#include "tests/wine/support/WineSession.h"

namespace {

using wine::WineSession;

constexpr const char* kUninstallKey = "HKLM\\Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\Gravnel";

// A value of the uninstall entry as `reg query` prints it; nullopt when there is no entry.
std::optional<std::string> UninstallValue(WineSession& s, const std::string& name) {
  auto query = s.Start("reg", {"query", kUninstallKey, "/v", name}, "query-" + name);
  if (query.WaitExit(wine::kStartMs) != std::optional<int>(0)) return std::nullopt;
  const std::string log = s.Log("query-" + name);
  const std::size_t type = log.find("REG_SZ");
  if (type == std::string::npos) return std::string();
  std::string value = log.substr(log.find_first_not_of(' ', type + 6));
  return value.substr(0, value.find_first_of("\r\n"));
}

TEST(WineInstaller, SilentInstallPutsTheSaverInTheSystemFolderAndItsUninstallerTakesItAway) {
  ASSERT_TRUE(std::filesystem::exists(GRAVNEL_SETUP)) << GRAVNEL_SETUP << " was not built";
  WineSession s;
  const std::string installed = s.WindowsDir() + "/system32/gravnel.scr";
  const std::string folder = s.WindowsDir() + "/../Program Files/Gravnel";
  std::filesystem::remove(installed);
  std::filesystem::remove_all(folder);
  const std::string settings = "[General]\r\nFilez=C:\\pictures\\cats.txt;\r\n";
  wine::WriteFile(s.SettingsFile(), settings);

  auto setup = s.Start(GRAVNEL_SETUP, {"/S"}, "setup");
  ASSERT_EQ(setup.WaitExit(wine::kStartMs), std::optional<int>(0)) << s.Log("setup");
  ASSERT_TRUE(std::filesystem::exists(installed)) << "not in the system folder";
  EXPECT_EQ(wine::ReadFile(installed), wine::ReadFile(GRAVNEL_SCR));
  EXPECT_EQ(UninstallValue(s, "DisplayIcon"), std::optional<std::string>("C:\\windows\\system32\\gravnel.scr,0"));
  const auto quiet = UninstallValue(s, "QuietUninstallString");
  ASSERT_EQ(quiet, std::optional<std::string>("\"C:\\Program Files\\Gravnel\\uninstall.exe\" /S"));
  ASSERT_TRUE(std::filesystem::exists(folder + "/uninstall.exe"));

  // The uninstaller runs on from a copy of itself, so its start ends at once: wait for its work.
  auto uninstall = s.Start("C:\\Program Files\\Gravnel\\uninstall.exe", {"/S"}, "uninstall");
  ASSERT_EQ(uninstall.WaitExit(wine::kStartMs), std::optional<int>(0)) << s.Log("uninstall");
  const auto gone = [&] { return !std::filesystem::exists(installed) && !std::filesystem::exists(folder); };
  EXPECT_TRUE(e2e::WaitUntil(wine::kStartMs, gone, 100))
      << "left behind: " << (std::filesystem::exists(installed) ? installed : folder);
  EXPECT_TRUE(e2e::WaitUntil(wine::kStartMs, [&] { return !UninstallValue(s, "DisplayName"); }, 100))
      << "the entry stays in Programs and Features";
  EXPECT_EQ(wine::ReadFile(s.SettingsFile()), settings) << "a silent uninstall keeps the user's settings";
}

}  // namespace
