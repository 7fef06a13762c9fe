// The editors' collection files with the real program on a private X server: an MLT file's
// pictures shown in order, each for the default time, and the file chooser's collection filter
// that finds an AST file among text files.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "tests/e2e/support/SaverSession.h"
#include "tests/e2e/support/WaitUntil.h"

namespace {

using e2e::DescribeStatus;
using e2e::SaverSession;
using Clock = std::chrono::steady_clock;

constexpr std::uint32_t kBackground = 0xEFEFEF;  // the default background, light grey
constexpr std::uint32_t kSelection = 0x3584E4;   // GTK's theme marks a selected row in this blue

std::string ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

void WriteFile(const std::string& path, const std::string& bytes) { std::ofstream(path, std::ios::binary) << bytes; }

// The rows and columns of the screen that hold something other than the background: which picture
// is up. Empty when the screen does not show the background yet (black before the first picture).
struct Ink {
  int top = -1, bottom = -1, left = -1, right = -1;
  bool operator==(const Ink&) const = default;
  bool Empty() const { return top < 0; }
  int Height() const { return bottom - top; }
};

Ink InkOf(const std::vector<std::uint32_t>& screen, int width, int height) {
  Ink ink;
  if (screen.empty() || screen[0] != kBackground) return ink;
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x)
      if (screen[static_cast<std::size_t>(y) * width + x] != kBackground) {
        if (ink.top < 0) ink = Ink{y, y + 1, x, x + 1};
        ink.top = std::min(ink.top, y), ink.bottom = std::max(ink.bottom, y + 1);
        ink.left = std::min(ink.left, x), ink.right = std::max(ink.right, x + 1);
      }
  return ink;
}

struct Shown {
  Ink ink;
  Clock::time_point since;
};

// Each picture as it comes: its ink, seen alike in two captures in a row, and when it was first
// seen; until `count` have come or the time is up.
std::vector<Shown> PicturesSeen(SaverSession& s, int width, int height, std::size_t count, int timeoutMs) {
  std::vector<Shown> seen;
  Ink last;
  Clock::time_point lastAt;
  e2e::WaitUntil(
      timeoutMs,
      [&] {
        const auto at = Clock::now();
        const Ink ink = InkOf(s.Client().Capture(0, 0, width, height), width, height);
        if (!ink.Empty() && ink == last && (seen.empty() || !(seen.back().ink == ink))) seen.push_back({ink, lastAt});
        if (!(ink == last)) lastAt = at;
        last = ink;
        return seen.size() >= count;
      },
      5);
  return seen;
}

// Three pictures of one, three and five lines, in code page 932, between "[SPLIT]" lines (one at
// the start, and empty lines about them, which the pictures lose). They carry no attributes, so
// each gets the default time, 20 ticks: it stays 21, 2.1 s. The timer never comes early, so
// that is the least time between two pictures; a loaded machine only makes it longer.
TEST(E2eCollection, AnMltOfThreePicturesShowsTheThreeInOrderEachForTheDefaultTime) {
  constexpr int kWidth = 320, kHeight = 240;
  SaverSession s(kWidth, kHeight);
  const std::string row = "\x81\xA1\x81\xA1\x81\xA1\x81\xA1";  // four full-width black squares
  std::string mlt = "[SPLIT]\r\n\r\n" + row + "\r\n[SPLIT]\r\n";
  for (int i = 0; i < 3; ++i) mlt += row + "\r\n";
  mlt += "\r\n[SPLIT]\r\n";
  for (int i = 0; i < 5; ++i) mlt += row + "\r\n";
  const std::string file = s.WriteFile("squares.MLT", mlt);
  // At their own size, so that the line count shows in the ink's height.
  s.WriteSettings("[General]\nFilez=" + file + ";\nZooming=False\n");
  auto saver = s.Start({"/S"});
  ASSERT_TRUE(s.WaitForMappedWindowOf(saver)) << DescribeStatus(saver.WaitExit(0));
  const std::vector<Shown> seen = PicturesSeen(s, kWidth, kHeight, 4, 60000);
  ASSERT_EQ(seen.size(), 4u) << "pictures seen before the time was up; " << DescribeStatus(saver.WaitExit(0))
                             << "\n" << ReadFile(s.Home().Path() + "/gravnel.log");
  // One line, three, five: each taller than the one before, and then the first again.
  EXPECT_GT(seen[0].ink.Height(), 0);
  EXPECT_GT(seen[1].ink.Height(), 2 * seen[0].ink.Height());
  EXPECT_GT(seen[2].ink.Height(), seen[1].ink.Height() + seen[0].ink.Height());
  EXPECT_EQ(seen[3].ink, seen[0].ink) << "the show came round to the first picture";
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(seen[i].ink.left, seen[0].ink.left) << "the same rows, centred alike";
    const auto stayed = std::chrono::duration_cast<std::chrono::milliseconds>(seen[i + 1].since - seen[i].since);
    // Less the time a capture may take to see a picture come, on a loaded machine.
    EXPECT_GE(stayed.count(), 2100 - 400) << "picture " << i << " stayed " << stayed.count() << " ms";
  }
  EXPECT_TRUE(saver.Running()) << DescribeStatus(saver.WaitExit(0));
}

// The chooser starts in the program's working folder, where a text file comes first by name; the
// third filter lists only the collections, so its first row, which Return takes, is the AST.
TEST(E2eCollection, TheChoosersCollectionFilterAddsAnAstFile) {
  SaverSession s(1024, 768);
  const std::string dir = s.Home().Sub("pics");
  WriteFile(dir + "/notes.txt", "[MojieName=n]\nN\n[END]\n");
  WriteFile(dir + "/sea.ast", "[AA][sea]\n~~\n");
  WriteFile(dir + "/tide.mlt", "~\n");
  const std::string ini = s.ConfigDir() + "/Gravnel.ini";
  s.WriteSettings("[General]\nFilez=\n");
  // The program starts in the folder; this test process goes back to its own at once.
  const std::filesystem::path old = std::filesystem::current_path();
  std::filesystem::current_path(dir);
  auto p = s.Start({"/C"});
  std::filesystem::current_path(old);

  auto dialog = s.Client().WaitForWindow(
      [&](const e2e::WindowInfo& i) { return i.pid == p.Pid() && i.title == "Pictalune Version2.2" && i.mapped; },
      10000);
  ASSERT_TRUE(dialog) << "no dialog; " << DescribeStatus(p.WaitExit(0));
  const auto pointAt = [&](const e2e::WindowInfo& w) {
    s.Xdotool({"mousemove", "--sync", std::to_string(w.x + w.width / 2), std::to_string(w.y + w.height - 5)});
  };
  pointAt(*dialog);
  ASSERT_EQ(s.Xdotool({"key", "--delay", "40", "Tab", "space"}), 0);  // Add
  const auto chooserUp = [&] {
    const auto windows = s.Client().WindowsOf(p.Pid());
    return std::any_of(windows.begin(), windows.end(),
                       [](const e2e::WindowInfo& i) { return i.title == "Open" && i.mapped; });
  };
  auto chooser = s.Client().WaitForWindow(
      [&](const e2e::WindowInfo& i) { return i.pid == p.Pid() && i.title == "Open" && i.mapped; }, 10000);
  ASSERT_TRUE(chooser) << DescribeStatus(p.WaitExit(0));
  // It sizes itself once shown, then is kept within the screen: its places from then on.
  e2e::WaitUntil(
      10000,
      [&] {
        for (const e2e::WindowInfo& i : s.Client().WindowsOf(p.Pid()))
          if (i.id == chooser->id) chooser = i;
        return chooser->x + chooser->width <= 1024;
      },
      50);
  ASSERT_LE(chooser->x + chooser->width, 1024);
  // The file list: right of the places, above the filter. It fills after the chooser maps, and
  // again when the filter changes; the keys wait for it to show a selected row and hold still.
  const int listX = chooser->x + chooser->width / 3, listY = chooser->y + chooser->height / 10;
  const int listW = chooser->width / 2, listH = chooser->height * 7 / 10;
  const auto listShown = [&](const std::vector<std::uint32_t>& before) {
    std::vector<std::uint32_t> last;
    const bool shown = e2e::WaitUntil(
        10000,
        [&] {
          auto now = s.Client().Capture(listX, listY, listW, listH);
          const bool selected = std::count(now.begin(), now.end(), kSelection) > 100;
          const bool still = selected && now != before && now == last;
          last = std::move(now);
          return still;
        },
        50);
    return shown ? last : std::vector<std::uint32_t>();
  };
  const std::vector<std::uint32_t> textFiles = listShown({});
  ASSERT_FALSE(textFiles.empty()) << "the chooser's list never showed a selected file";
  pointAt(*chooser);
  // From the file list to the filter, two entries down to the third; then back to the list, where
  // Return takes its first row.
  ASSERT_EQ(s.Xdotool({"key", "--delay", "100", "Tab", "Down", "Down"}), 0);
  ASSERT_FALSE(listShown(textFiles).empty()) << "the list did not change with the filter";
  ASSERT_EQ(s.Xdotool({"key", "--delay", "100", "shift+Tab", "Return"}), 0);
  ASSERT_TRUE(e2e::WaitUntil(10000, [&] { return !chooserUp(); }, 50)) << "the file chooser is still open after Return";
  pointAt(*dialog);
  ASSERT_EQ(s.Xdotool({"key", "--delay", "40", "shift+Tab", "Return"}), 0);  // to the list, then OK
  const auto status = p.WaitExit(20000);
  ASSERT_TRUE(status && WIFEXITED(*status) && WEXITSTATUS(*status) == 0) << DescribeStatus(status);
  const std::string saved = ReadFile(ini);
  EXPECT_NE(saved.find("Filez=" + dir + "/sea.ast;\n"), std::string::npos) << saved;
}

}  // namespace
