// gravnel.scr /C under Wine: the settings dialog shows its Japanese labels in the dialog's font,
// and OK (Return) writes the fourteen keys to Gravnel.ini in the Windows directory.
#include <gtest/gtest.h>

#include <filesystem>
#include <cstdio>
#include <map>

#include "settings/SettingsKeys.h"
#include "tests/e2e/support/WaitUntil.h"
#include "tests/wine/support/PictureCheck.h"
#include "tests/wine/support/WineSession.h"

namespace {

using e2e::DescribeStatus;
using wine::WineSession;

struct Label {
  std::string text;
  bool shown;
};
// Labels of enabled controls (a disabled one is drawn grey and embossed). The last is not in the
// dialog: it shares all but one character with a label that is, so the search must tell them apart.
const std::vector<Label> kLabels = {{"ランダムに表示", true}, {"常に最大表示", true}, {"画面内に収める", true},
                                    {"常に一定時間", true},   {"余白あり", true},     {"サイズ", true},
                                    {"速度", true},           {"常に最小表示", false}};

struct DialogCase {
  const char* name;
  std::string argument;  // "/C", or "/C:<window>" as the screen saver settings give it
  std::string settings;  // Gravnel.ini before the dialog opens; empty for none
  std::map<std::string, std::string> written;
  bool inWriteOrder;  // a new file holds the keys in the order they were written
};

void PrintTo(const DialogCase& c, std::ostream* os) { *os << c.name; }

std::vector<DialogCase> Cases() {
  const std::string kept = WineSession::WindowsPath("pictures.txt");
  return {
      {"NoSettingsFile", "/C", "",
       {{"Filez", ""}, {"Random", "False"}, {"Maximize", "False"}, {"Shrink", "True"}, {"ZoomEffect", "True"},
        {"Zooming", "True"}, {"ZoomLevel", "100"}, {"FixedTime", "False"}, {"FixedTimeCount", "50"},
        {"Margin", "False"}, {"TopMargin", "16"}, {"LeftMargin", "16"}, {"BottomMargin", "16"}, {"RightMargin", "16"}},
       true},
      // Values in forms the reader accepts but the writer does not make, and a file that is gone.
      {"EveryKeyChanged", "/C:65552",
       "[General]\r\nFilez=" + WineSession::WindowsPath("gone.txt") + ";" + kept +
           ";\r\nRandom=true\r\nMaximize=False\r\nShrink=false\r\nZoomEffect=FALSE\r\nZooming=True\r\n"
           "ZoomLevel= 150\r\nFixedTime=TRUE\r\nFixedTimeCount=30x\r\nMargin=True\r\nTopMargin=1\r\n"
           "LeftMargin=2\r\nBottomMargin=3\r\nRightMargin=4\r\n",
       {{"Filez", kept + ";"}, {"Random", "True"}, {"Maximize", "False"}, {"Shrink", "False"},
        {"ZoomEffect", "False"}, {"Zooming", "True"}, {"ZoomLevel", "150"}, {"FixedTime", "True"},
        {"FixedTimeCount", "30"}, {"Margin", "True"}, {"TopMargin", "1"}, {"LeftMargin", "2"},
        {"BottomMargin", "3"}, {"RightMargin", "4"}},
       false},
  };
}

class WineSettingsDialog : public ::testing::TestWithParam<DialogCase> {};

TEST_P(WineSettingsDialog, ShowsJapaneseLabelsAndOkWritesTheFourteenKeys) {
  const DialogCase& c = GetParam();
  ASSERT_TRUE(std::filesystem::exists(GRAVNEL_SCR)) << GRAVNEL_SCR << " was not built";
  WineSession s(640, 480);
  wine::WriteFile(s.FilesDir() + "/pictures.txt", "[MojieName=a]\r\nA\r\n[END]\r\n");
  if (!c.settings.empty()) wine::WriteFile(s.SettingsFile(), c.settings);

  std::vector<std::string> renderArgs = {"10", "btntext", "btnface"};
  for (const Label& l : kLabels) renderArgs.push_back(l.text);
  auto render = s.Start(GRAVNEL_WINE_PROGRAMS "/render_text.exe", renderArgs, "render");
  ASSERT_EQ(render.WaitExit(wine::kStartMs), std::optional<int>(0)) << s.Log("render");
  const auto patterns = wine::ParsePixels(s.Log("render"), "text");
  ASSERT_EQ(patterns.size(), kLabels.size()) << s.Log("render");
  unsigned text = 0, ground = 0;
  ASSERT_EQ(std::sscanf(s.Log("render").c_str(), "colours %x %x", &text, &ground), 2) << s.Log("render");
  ASSERT_NE(text, ground) << "labels drawn in their background colour";

  auto dialog = s.Start(GRAVNEL_SCR, {c.argument}, "dialog");
  const auto window = s.WaitForWindowOf(dialog, 200);
  ASSERT_TRUE(window) << "no dialog; " << DescribeStatus(dialog.WaitExit(0)) << "\n" << s.Log("dialog");

  // The labels are drawn after the window is mapped: look until every shown one is there.
  std::vector<bool> found(kLabels.size());
  std::vector<wine::Found> where(kLabels.size());
  std::vector<std::uint32_t> capture;
  e2e::WaitUntil(
      wine::kStartMs,
      [&] {
        capture = s.Client().Capture(window->x, window->y, window->width, window->height);
        bool all = true;
        for (std::size_t i = 0; i < kLabels.size(); ++i) {
          found[i] =
              wine::FindPattern(wine::Pixels{window->width, window->height, capture}, patterns[i], ground, where[i]);
          all = all && found[i] == kLabels[i].shown;
        }
        return all;
      },
      100);
  const std::string shot = std::string(GRAVNEL_WINE_OUTPUT_DIR "/settings-dialog-") + c.name + ".ppm";
  wine::WritePpm(shot, capture, window->width, window->height);
  for (std::size_t i = 0; i < kLabels.size(); ++i)
    EXPECT_EQ(found[i], kLabels[i].shown) << "\"" << kLabels[i].text << "\" in " << shot
                                          << (found[i] ? " at " + std::to_string(where[i].x) + "," +
                                                             std::to_string(where[i].y)
                                                       : std::string(" nowhere"));

  // A click on the dialog's empty lower left corner gives it the keyboard; Return is its OK.
  s.Click(window->x + 8, window->y + window->height - 8);
  s.SendKeyTo(window->id, "Return");
  ASSERT_EQ(dialog.WaitExit(wine::kStartMs), std::optional<int>(0)) << "OK did not close the dialog";

  const auto written = wine::ProfileSection(wine::ReadFile(s.SettingsFile()), SettingsKeys::kSection);
  std::map<std::string, std::string> values;
  std::vector<std::string> order;
  for (const auto& [key, value] : written) {
    EXPECT_TRUE(values.emplace(key, value).second) << key << " is written twice";
    order.push_back(key);
  }
  for (LPCSTR key : SettingsKeys::kOrder) {
    ASSERT_TRUE(c.written.count(key)) << "the case names no value for " << key;
    const auto it = values.find(key);
    if (it == values.end()) {
      ADD_FAILURE() << key << " is not written";
    } else {
      EXPECT_EQ(it->second, c.written.at(key)) << key;
    }
  }
  EXPECT_EQ(values.size(), c.written.size()) << "keys besides the fourteen";
  if (c.inWriteOrder) {
    EXPECT_EQ(order, std::vector<std::string>(std::begin(SettingsKeys::kOrder), std::end(SettingsKeys::kOrder)));
  }
}

INSTANTIATE_TEST_SUITE_P(Cases, WineSettingsDialog, ::testing::ValuesIn(Cases()),
                         [](const ::testing::TestParamInfo<DialogCase>& info) { return std::string(info.param.name); });

}  // namespace
