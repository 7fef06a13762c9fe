// gravnel.scr /S under Wine: the picture of the settings file drawn centred at its own size in its
// colours over the whole screen, and a key ends the saver.
#include <gtest/gtest.h>

#include <filesystem>

#include "tests/e2e/support/WaitUntil.h"
#include "tests/wine/support/PictureCheck.h"
#include "tests/wine/support/WineSession.h"

namespace {

using e2e::DescribeStatus;
using wine::WineSession;

// Our own small drawing, full-width and half-width characters mixed, as pictures are.
const std::vector<std::string> kCat = {"　　∧＿∧", "　（　・ω・）  <  Hi", "　（　　　）", "　　ｕ　ｕ"};

// "BackColor=0000FF" is red and "ForeColor=00FF00" green: the file's colours are 0x00BBGGRR.
constexpr std::uint32_t kRed = 0xFF0000;

std::string PictureFile(const std::vector<std::string>& lines) {
  std::string s = "ForeColor=00FF00\r\nBackColor=0000FF\r\n[MojieName=cat]\r\n";
  for (const std::string& l : lines) s += wine::ToCp932(l) + "\r\n";
  return s + "[END]\r\n";
}

TEST(WineSaver, PictureCentredInItsColoursOverTheScreenAndAKeyEndsIt) {
  ASSERT_TRUE(std::filesystem::exists(GRAVNEL_SCR)) << GRAVNEL_SCR << " was not built";
  WineSession s(640, 480);
  wine::WriteFile(s.FilesDir() + "/pictures.txt", PictureFile(kCat));
  // At its own size (no global percentage), so that the screen holds exactly the lines' ink.
  wine::WriteFile(s.SettingsFile(), "[General]\r\nFilez=" + WineSession::WindowsPath("pictures.txt") +
                                        ";\r\nZooming=False\r\n");

  std::vector<std::string> renderArgs = {"12", "00FF00", "FF0000"};
  renderArgs.insert(renderArgs.end(), kCat.begin(), kCat.end());
  auto render = s.Start(GRAVNEL_WINE_PROGRAMS "/render_text.exe", renderArgs, "render");
  ASSERT_EQ(render.WaitExit(wine::kStartMs), std::optional<int>(0)) << s.Log("render");
  const auto lines = wine::ParsePixels(s.Log("render"), "text");
  ASSERT_EQ(lines.size(), kCat.size()) << s.Log("render");

  auto saver = s.Start(GRAVNEL_SCR, {"/S"}, "saver");
  const auto window = s.WaitForWindowOf(saver, 640);
  ASSERT_TRUE(window) << "no full-screen window; " << DescribeStatus(saver.WaitExit(0)) << "\n" << s.Log("saver");
  EXPECT_EQ(window->x, 0);
  EXPECT_EQ(window->y, 0);
  EXPECT_EQ(window->height, 480);

  const wine::Pixels expected = wine::ExpectedPicture(lines, kRed, 640, 480);
  std::string differences = "nothing captured";
  std::vector<std::uint32_t> screen;
  e2e::WaitUntil(
      wine::kStartMs,
      [&] {
        screen = s.Client().Capture(0, 0, 640, 480);
        differences = wine::Differences(expected, wine::Pixels{640, 480, screen});
        return differences.empty();
      },
      50);
  wine::WritePpm(GRAVNEL_WINE_OUTPUT_DIR "/saver.ppm", screen, 640, 480);
  EXPECT_EQ(differences, "") << "the screen is in " GRAVNEL_WINE_OUTPUT_DIR "/saver.ppm";

  ASSERT_TRUE(saver.Running()) << "the saver ended by itself: " << DescribeStatus(saver.WaitExit(0));
  s.SendKeyTo(window->id, "space");
  EXPECT_EQ(saver.WaitExit(wine::kStartMs), std::optional<int>(0)) << "the key did not end the saver";
}

}  // namespace
