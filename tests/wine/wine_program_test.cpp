// What a Windows user meets of gravnel.scr besides the show: the name, version and manifest
// Windows reads from the file, the dialog's labels whatever the ANSI code page, its window icon,
// and the dialog and the show at the display's DPI.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <map>
#include <sstream>

#include "GravnelConfig.h"
#include "res/SettingsDialogTemplate.h"
#include "tests/e2e/support/WaitUntil.h"
#include "tests/wine/support/PictureCheck.h"
#include "tests/wine/support/WineSession.h"

namespace {

using e2e::DescribeStatus;
using wine::WineSession;

constexpr const char* kCaption = "Pictalune Version2.2";

// Wine's drive Z: is the Unix root, so /a/b becomes Z:\a\b; the path must be absolute. Arguments
// need this, since they reach the program as they are.
std::string WindowsPathOf(const std::string& linuxPath) {
  std::string out = "Z:" + linuxPath;
  for (char& c : out)
    if (c == '/') c = '\\';
  return out;
}

// The lines of a probe's output that start with `word`, without it.
std::vector<std::string> Lines(const std::string& log, const std::string& word) {
  // Unlike WaitForLine, this also takes a last line without a newline, and strips only the \r, so
  // blanks inside the value count in comparisons. It is meant for the log of a program that has
  // ended.
  std::vector<std::string> out;
  std::istringstream in(log);
  for (std::string line; std::getline(in, line);) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (line.rfind(word + " ", 0) == 0) out.push_back(line.substr(word.size() + 1));
  }
  return out;
}

// Two digits make a byte: "4869" gives "Hi". The "-" stands for an empty text, which as an empty
// field would leave ReadDialog's sscanf one item short.
std::string Unhex(const std::string& hex) {
  if (hex == "-") return "";
  std::string out;
  for (std::size_t i = 0; i + 1 < hex.size(); i += 2) out += static_cast<char>(std::stoi(hex.substr(i, 2), nullptr, 16));
  return out;
}

TEST(WineProgram, WindowsReadsTheNameTheVersionAndTheManifestFromASmallFile) {
  ASSERT_TRUE(std::filesystem::exists(GRAVNEL_SCR)) << GRAVNEL_SCR << " was not built";
  // The limit is 1 MiB, 1048576 bytes, and the file must stay below it.
  EXPECT_LT(std::filesystem::file_size(GRAVNEL_SCR), 1u << 20) << "a release build without debug information";
  WineSession s;
  auto probe = s.Start(GRAVNEL_WINE_PROGRAMS "/read_resources.exe", {WindowsPathOf(GRAVNEL_SCR)}, "resources");
  ASSERT_EQ(probe.WaitExit(wine::kStartMs), std::optional<int>(0)) << s.Log("resources");
  const std::string log = s.Log("resources");
  const std::string version = std::string(GRAVNEL_VERSION);
  const std::map<std::string, std::string> expected = {
      {"string1", "Gravnel"},
      {"version", version + ".0 " + version + ".0"},
      {"ProductName", "Gravnel"},
      {"FileVersion", version},
      {"ProductVersion", version},
      {"OriginalFilename", "gravnel.scr"},
      {"manifest", std::to_string(std::filesystem::file_size(GRAVNEL_MANIFEST))},
  };
  // Comparing with a list of one makes a missing line and a repeated line fail as well as a wrong
  // value.
  for (const auto& [key, value] : expected) EXPECT_EQ(Lines(log, key), std::vector<std::string>{value}) << key << "\n" << log;
  // Must stop the test on failure, as the next line takes element 0.
  ASSERT_EQ(Lines(log, "FileDescription").size(), 1u) << log;
  EXPECT_NE(Lines(log, "FileDescription")[0].find("screen saver"), std::string::npos);
}

// The dialog as read_dialog saw it.
struct Control {
  int id = 0;
  // Edges, not sizes, in the same coordinates as SeenDialog's client, against which WineDpi holds
  // them.
  int left = 0, top = 0, right = 0, bottom = 0;
  std::string text;  // UTF-8
};
// Both arrays hold left, top, right, bottom in screen pixels; the window's centring is worked out
// from them directly.
struct SeenDialog {
  int dpi = 0, screenWidth = 0, screenHeight = 0;
  int window[4] = {}, client[4] = {};
  std::vector<Control> controls;
};

// All or nothing: one missing or malformed line gives nullopt, so a caller never sees a dialog
// half filled with zeros.
std::optional<SeenDialog> ReadDialog(const std::string& log) {
  SeenDialog d;
  // A word found not at all or more than once gives an empty string, on which the sscanf calls
  // below fail.
  const auto one = [&](const char* word) {
    const auto lines = Lines(log, word);
    return lines.size() == 1 ? lines[0] : std::string();
  };
  if (std::sscanf(one("dpi").c_str(), "%d", &d.dpi) != 1) return std::nullopt;
  if (std::sscanf(one("screen").c_str(), "%d %d", &d.screenWidth, &d.screenHeight) != 2) return std::nullopt;
  int* w = d.window;
  int* c = d.client;
  if (std::sscanf(one("dialog").c_str(), "%d %d %d %d", &w[0], &w[1], &w[2], &w[3]) != 4) return std::nullopt;
  if (std::sscanf(one("client").c_str(), "%d %d %d %d", &c[0], &c[1], &c[2], &c[3]) != 4) return std::nullopt;
  for (const std::string& line : Lines(log, "control")) {
    Control k;
    char hex[2048] = {};
    // The text comes as hex because %s stops at a blank, which labels may contain. 2047 leaves
    // room in the buffer for the closing zero.
    if (std::sscanf(line.c_str(), "%d %d %d %d %d %2047s", &k.id, &k.left, &k.top, &k.right, &k.bottom, hex) != 6)
      return std::nullopt;
    k.text = Unhex(hex);
    d.controls.push_back(k);
  }
  return d;
}

// The settings dialog of gravnel.scr /C (`dialog`), read by read_dialog; the session's end closes it.
std::optional<SeenDialog> OpenDialog(WineSession& s, std::optional<e2e::ChildProcess>& dialog, std::string* log) {
  // The process goes into the caller's variable so that it outlives this call; the label test
  // needs it later to find the window by its pid.
  dialog.emplace(s.Start(GRAVNEL_SCR, {"/C"}, "dialog"));
  auto probe = s.Start(GRAVNEL_WINE_PROGRAMS "/read_dialog.exe", {kCaption}, "probe");
  // Twice the usual limit, since the probe is started while the dialog's own program may still be
  // starting.
  const auto status = probe.WaitExit(wine::kStartMs * 2);
  *log = s.Log("probe") + "\n(dialog: " + s.Log("dialog") + ")";
  // The log is filled in before this, so the caller can print both programs' output when there is
  // no dialog.
  if (status != std::optional<int>(0)) return std::nullopt;
  return ReadDialog(s.Log("probe"));
}

class WineDialogTexts : public ::testing::TestWithParam<const char*> {};

// Under de_DE the ANSI code page has no Japanese, so labels that passed through it on their way to
// the screen would come out different from the template's.
TEST_P(WineDialogTexts, LabelsAreTheTemplatesTextsAndTheIconIsTheProgramsWhateverTheCodePage) {
  ASSERT_TRUE(std::filesystem::exists(GRAVNEL_SCR)) << GRAVNEL_SCR << " was not built";
  // Only the locale is given; the DPI stays at Setup's 96.
  WineSession s(800, 600, wine::Setup{GetParam()});
  std::string log;
  std::optional<e2e::ChildProcess> process;
  const auto dialog = OpenDialog(s, process, &log);
  ASSERT_TRUE(dialog) << log;

  // Controls come in the template's order; edits and the list hold values, not template texts.
  const fw::DialogTemplate& t = SettingsDialogTemplate();
  // Stops on a difference, because the loop uses one index for both lists.
  ASSERT_EQ(dialog->controls.size(), t.items.size()) << log;
  for (std::size_t i = 0; i < t.items.size(); ++i) {
    const fw::DialogItemTemplate& item = t.items[i];
    EXPECT_EQ(dialog->controls[i].id, item.id) << "control " << i;
    // Comes after the id check, so edits and the list are still checked for their place in the
    // order.
    if (item.kind == fw::DialogItemKind::Edit || item.kind == fw::DialogItemKind::ListBox) continue;
    // The template's text is in code page 932 and the probe's in UTF-8, so one side is converted
    // first.
    EXPECT_EQ(dialog->controls[i].text, wine::FromCp932(item.text)) << "control " << i << " (" << item.id << ")";
  }

  auto resources = s.Start(GRAVNEL_WINE_PROGRAMS "/read_resources.exe", {WindowsPathOf(GRAVNEL_SCR)}, "resources");
  ASSERT_EQ(resources.WaitExit(wine::kStartMs), std::optional<int>(0)) << s.Log("resources");
  const auto iconLines = Lines(s.Log("resources"), "icon");
  ASSERT_EQ(iconLines.size(), 1u) << s.Log("resources");
  std::istringstream in(iconLines[0]);
  // The line holds the icon's width and then its pixels in hex, so the size must be read off
  // before the loop takes the rest.
  int size = 0;
  in >> size;
  ASSERT_EQ(size, 32) << s.Log("resources");
  std::vector<std::uint32_t> icon;
  for (std::string pixel; in >> pixel;) icon.push_back(static_cast<std::uint32_t>(std::stoul(pixel, nullptr, 16)));
  // 1024 pixels; a shorter list would otherwise show up below as a wrong window icon rather than a
  // bad reading of the file.
  ASSERT_EQ(icon.size(), 32u * 32u);

  const auto window = s.WaitForWindowOf(*process, 200);
  ASSERT_TRUE(window) << "no dialog window on the X server";
  // What Wine's X11 driver hands the window manager for the dialog's own icon.
  EXPECT_EQ(s.Client().WindowIcon(window->id, 32), icon) << "the dialog's window icon is not icon 128";
}

INSTANTIATE_TEST_SUITE_P(Locales, WineDialogTexts, ::testing::Values("ja_JP.UTF-8", "de_DE.UTF-8"),
                         [](const ::testing::TestParamInfo<const char*>& info) {
                           // A test's name may hold only letters, digits and underscores, so
                           // "ja_JP.UTF-8" is cut to "ja_JP" before the dot.
                           return std::string(info.param).substr(0, 5);
                         });

class WineDpi : public ::testing::TestWithParam<int> {};

TEST_P(WineDpi, TheDialogGrowsWithTheDisplayCentredAndWhole) {
  ASSERT_TRUE(std::filesystem::exists(GRAVNEL_SCR)) << GRAVNEL_SCR << " was not built";
  const int dpi = GetParam();
  WineSession s(1280, 1024, wine::Setup{"ja_JP.UTF-8", dpi});
  std::string log;
  std::optional<e2e::ChildProcess> process;
  const auto d = OpenDialog(s, process, &log);
  ASSERT_TRUE(d) << log;
  // Shows that the value SetDpi put in the registry reached the program; without it the sizes
  // below would be measured against the wrong DPI.
  EXPECT_EQ(d->dpi, dpi) << log;
  // A program that does not declare itself DPI-aware is told a scaled screen, at 192 DPI 640 ×
  // 512.
  EXPECT_EQ(d->screenWidth, 1280) << "the program sees the display's own pixels";
  EXPECT_EQ(d->screenHeight, 1024);
  const int* w = d->window;
  EXPECT_GE(w[0], 0) << log;
  EXPECT_GE(w[1], 0) << log;
  EXPECT_LE(w[2], 1280) << log;
  EXPECT_LE(w[3], 1024) << log;
  // With equal margins left + right is the screen's width, as 400 + 880 = 1280. Moving the window
  // by one pixel changes the sum by 2, so one pixel off is allowed for rounding.
  EXPECT_LE(std::abs((w[0] + w[2]) - 1280), 2) << "not centred across: " << log;
  EXPECT_LE(std::abs((w[1] + w[3]) - 1024), 2) << "not centred down: " << log;
  // The template is 239 × 261 dialog units of a 10-point font; at any DPI a unit is at least the
  // DPI's share of a 96-DPI pixel, so a dialog drawn for 96 DPI and left at that is too small.
  const int* c = d->client;
  // Multiplied before dividing, so only the end result is rounded down: 239 gives 298 at 120 DPI
  // and 478 at 192.
  EXPECT_GE(c[2] - c[0], 239 * dpi / 96) << log;
  EXPECT_GE(c[3] - c[1], 261 * dpi / 96) << log;
  // The client area may have grown while a control was left outside it, so each one is held
  // against all four edges.
  for (const Control& k : d->controls) {
    SCOPED_TRACE("control " + std::to_string(k.id) + " \"" + k.text + "\"");
    EXPECT_GE(k.left, c[0]);
    EXPECT_GE(k.top, c[1]);
    EXPECT_LE(k.right, c[2]);
    EXPECT_LE(k.bottom, c[3]);
  }
}

INSTANTIATE_TEST_SUITE_P(Displays, WineDpi, ::testing::Values(96, 120, 144, 192),
                         [](const ::testing::TestParamInfo<int>& info) { return "Dpi" + std::to_string(info.param); });

// Our own small drawing, full-width and half-width characters mixed.
const std::vector<std::string> kCat = {"　　∧＿∧", "　（　・ω・）  <  Hi", "　（　　　）", "　　ｕ　ｕ"};

class WineDpiShow : public ::testing::TestWithParam<int> {};

// The expected screen is put together from lines that render_text draws under the same Wine, so
// the check depends on no stored image and on no particular font version.
TEST_P(WineDpiShow, TheShowDrawsTheTwelvePointFontAtTheDisplaysSizePixelForPixelCentred) {
  ASSERT_TRUE(std::filesystem::exists(GRAVNEL_SCR)) << GRAVNEL_SCR << " was not built";
  const int dpi = GetParam();
  WineSession s(1280, 1024, wine::Setup{"ja_JP.UTF-8", dpi});
  std::string file = "ForeColor=00FF00\r\nBackColor=0000FF\r\n[MojieName=cat]\r\n";
  // The picture file must be in code page 932, while render_text below gets the same lines as
  // UTF-8 arguments.
  for (const std::string& l : kCat) file += wine::ToCp932(l) + "\r\n";
  wine::WriteFile(s.FilesDir() + "/pictures.txt", file + "[END]\r\n");
  // At its own size, so that what is on the screen is the font's own pixels.
  wine::WriteFile(s.SettingsFile(),
                  "[General]\r\nFilez=" + WineSession::WindowsPath("pictures.txt") + ";\r\nZooming=False\r\n");

  // 12 points are 16 pixels at 96 DPI, 32 at 192.
  const int pixels = 12 * dpi / 72;
  // The colours are RRGGBB here but BBGGRR in the picture file, so its BackColor 0000FF is FF0000,
  // red; the green reads the same both ways. At 120 and 144 DPI the size is 20 and 24 pixels, so
  // none of the four is rounded.
  std::vector<std::string> renderArgs = {std::to_string(pixels) + "px", "00FF00", "FF0000"};
  renderArgs.insert(renderArgs.end(), kCat.begin(), kCat.end());
  auto render = s.Start(GRAVNEL_WINE_PROGRAMS "/render_text.exe", renderArgs, "render");
  ASSERT_EQ(render.WaitExit(wine::kStartMs), std::optional<int>(0)) << s.Log("render");
  const auto lines = wine::ParsePixels(s.Log("render"), "text");
  ASSERT_EQ(lines.size(), kCat.size()) << s.Log("render");
  for (const auto& line : lines) EXPECT_GE(line.height, pixels);

  auto saver = s.Start(GRAVNEL_SCR, {"/S"}, "saver");
  // The screen's full width is asked for, so a smaller window of the saver does not end the wait.
  const auto window = s.WaitForWindowOf(saver, 1280);
  ASSERT_TRUE(window) << "no full-screen window; " << DescribeStatus(saver.WaitExit(0)) << "\n" << s.Log("saver");
  EXPECT_EQ(window->height, 1024);

  const wine::Pixels expected = wine::ExpectedPicture(lines, 0xFF0000, 1280, 1024);
  std::string differences = "nothing captured";
  std::vector<std::uint32_t> screen;
  // A mapped window need not be painted yet, so the screen is captured until it matches. The last
  // capture and its differences are kept for the report.
  e2e::WaitUntil(
      wine::kStartMs,
      [&] {
        screen = s.Client().Capture(0, 0, 1280, 1024);
        differences = wine::Differences(expected, wine::Pixels{1280, 1024, screen});
        return differences.empty();
      },
      50);
  // The DPI in the name keeps the four runs from overwriting each other's picture, which is
  // written on success too.
  const std::string shot = GRAVNEL_WINE_OUTPUT_DIR "/saver-" + std::to_string(dpi) + "dpi.ppm";
  wine::WritePpm(shot, screen, 1280, 1024);
  EXPECT_EQ(differences, "") << "the screen is in " << shot;
}

INSTANTIATE_TEST_SUITE_P(Displays, WineDpiShow, ::testing::Values(96, 120, 144, 192),
                         [](const ::testing::TestParamInfo<int>& info) { return "Dpi" + std::to_string(info.param); });

}  // namespace
