// gravnel.scr /P under Wine: a second preview closes the first (between processes, through the
// window title), a preview ends when its host goes, and the picture is drawn into the host
// window (in one process, since under Wine a window shows only what its own process draws).
#include <gtest/gtest.h>
#include <signal.h>

#include <filesystem>
#include <functional>
#include <sstream>

#include "tests/e2e/support/WaitUntil.h"
#include "tests/wine/support/PictureCheck.h"
#include "tests/wine/support/WineSession.h"

namespace {

using e2e::DescribeStatus;
using wine::WineSession;

// Our own drawing of a fish.
const std::vector<std::string> kFish = {"　　　＿＿", "　＜゜）））彡  ~", "　　　￣￣"};

void WriteShow(WineSession& s, const std::string& extra) {
  std::string picture = "ForeColor=FF0000\r\nBackColor=00FFFF\r\n[MojieName=fish]\r\n";
  for (const std::string& l : kFish) picture += wine::ToCp932(l) + "\r\n";
  wine::WriteFile(s.FilesDir() + "/fish.txt", picture + "[END]\r\n");
  wine::WriteFile(s.SettingsFile(),
                  "[General]\r\nFilez=" + WineSession::WindowsPath("fish.txt") + ";\r\n" + extra);
}

// The windows titled "GravnelPreview" that the host program last reported, once `pred` holds.
std::optional<std::vector<std::string>> WaitForPreviews(WineSession& s,
                                                        const std::function<bool(const std::vector<std::string>&)>& pred) {
  std::optional<std::vector<std::string>> last;
  const bool held = e2e::WaitUntil(
      wine::kStartMs,
      [&] {
        std::istringstream in(s.Log("host"));
        last.reset();
        for (std::string line; std::getline(in, line);) {
          if (in.eof() || line.rfind("previews", 0) != 0) continue;
          std::istringstream words(line.substr(8));
          last.emplace();
          for (std::string w; words >> w;) last->push_back(w);
        }
        return last && pred(*last);
      },
      20);
  return held ? last : std::nullopt;
}

TEST(WinePreview, ASecondPreviewEndsTheFirstAndAPreviewEndsWithItsHost) {
  ASSERT_TRUE(std::filesystem::exists(GRAVNEL_SCR)) << GRAVNEL_SCR << " was not built";
  WineSession s;
  // A new picture every other tick, and so a device context asked for as often.
  WriteShow(s, "FixedTime=True\r\nFixedTimeCount=1\r\n");
  auto host = s.Start(GRAVNEL_WINE_PROGRAMS "/host_window.exe", {}, "host");
  const auto hostLine = s.WaitForLine("host", "host ");
  ASSERT_TRUE(hostLine) << DescribeStatus(host.WaitExit(0)) << "\n" << s.Log("host");
  const std::string hwnd = hostLine->substr(5);
  ASSERT_TRUE(WaitForPreviews(s, [](const auto& p) { return p.empty(); })) << s.Log("host");

  auto first = s.Start(GRAVNEL_SCR, {"/P", hwnd}, "first");
  const auto one = WaitForPreviews(s, [](const auto& p) { return p.size() == 1; });
  ASSERT_TRUE(one) << "the first preview's window never appeared; " << DescribeStatus(first.WaitExit(0)) << "\n"
                   << s.Log("host") << s.Log("first");

  auto second = s.Start(GRAVNEL_SCR, {"/P", hwnd}, "second");
  EXPECT_EQ(first.WaitExit(wine::kStartMs), std::optional<int>(0)) << "the first preview did not end";
  const auto other = WaitForPreviews(s, [&](const auto& p) { return p.size() == 1 && p != *one; });
  ASSERT_TRUE(other) << "the second preview's window never replaced the first's\n" << s.Log("host");
  EXPECT_TRUE(second.Running()) << DescribeStatus(second.WaitExit(0)) << "\n" << s.Log("second");

  host.Signal(SIGKILL);
  EXPECT_EQ(second.WaitExit(wine::kStartMs), std::optional<int>(0)) << "the preview outlived its host";
}

TEST(WinePreview, DrawsThePictureCentredIntoItsHost) {
  const std::string program = GRAVNEL_WINE_PROGRAMS "/preview_in_process.exe";
  ASSERT_TRUE(std::filesystem::exists(program)) << program << " was not built";
  WineSession s;
  WriteShow(s, "Zooming=False\r\n");
  // "BackColor=00FFFF" is yellow, "ForeColor=FF0000" blue: the file's values are 0x00BBGGRR.
  std::vector<std::string> renderArgs = {"12", "0000FF", "FFFF00"};
  renderArgs.insert(renderArgs.end(), kFish.begin(), kFish.end());
  auto render = s.Start(GRAVNEL_WINE_PROGRAMS "/render_text.exe", renderArgs, "render");
  ASSERT_EQ(render.WaitExit(wine::kStartMs), std::optional<int>(0)) << s.Log("render");
  const auto lines = wine::ParsePixels(s.Log("render"), "text");
  ASSERT_EQ(lines.size(), kFish.size()) << s.Log("render");

  auto preview = s.Start(program, {"FFFF00"}, "preview");
  const auto status = preview.WaitExit(wine::kStartMs * 2);
  const std::string log = s.Log("preview");
  ASSERT_EQ(status, std::optional<int>(0)) << DescribeStatus(status) << "\n" << log.substr(log.size() > 2000 ? log.size() - 2000 : 0);
  const auto seen = wine::ParsePixels(log, "host");
  ASSERT_EQ(seen.size(), 1u) << log.substr(0, 2000);
  EXPECT_EQ(wine::Differences(wine::ExpectedPicture(lines, 0xFFFF00, seen[0].width, seen[0].height), seen[0]), "");
}

}  // namespace
