// The GTK settings dialog from the keyboard and what its edits show: Tab and Shift+Tab go round
// the controls (with an empty list too), and a long value set into an edit is shown whole.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <fstream>
#include <iterator>
#include <string>

#include "tests/e2e/support/SaverSession.h"
#include "tests/e2e/support/WaitUntil.h"

namespace {

using e2e::DescribeStatus;
using e2e::SaverSession;

constexpr const char* kTitle = "Pictalune Version2.2";
// The template's size in dialog units, by which a control's place is found in the window.
constexpr double kDialogCx = 239, kDialogCy = 261;

std::string ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

void WriteFile(const std::string& path, const std::string& bytes) { std::ofstream(path, std::ios::binary) << bytes; }

std::string Settings(const std::string& filez, const std::string& random, const std::string& zoomLevel,
                     const std::string& margin, const std::string& bottom) {
  return "[General]\nFilez=" + filez + "\nRandom=" + random +
         "\nMaximize=False\nShrink=True\nZoomEffect=True\nZooming=True\nZoomLevel=" + zoomLevel +
         "\nFixedTime=False\nFixedTimeCount=50\nMargin=" + margin +
         "\nTopMargin=16\nLeftMargin=16\nBottomMargin=" + bottom + "\nRightMargin=16\n";
}

class E2eSettingsKeys : public ::testing::Test {
protected:
  E2eSettingsKeys() : s(1024, 768) { ini = s.ConfigDir() + "/Gravnel.ini"; }

  std::optional<e2e::WindowInfo> WaitFor(e2e::ChildProcess& p, const std::string& title) {
    auto w = s.Client().WaitForWindow(
        [&](const e2e::WindowInfo& i) { return i.pid == p.Pid() && i.title == title && i.mapped; }, 10000);
    // With no window manager the keyboard goes to the window under the pointer.
    if (w)
      s.Xdotool({"mousemove", "--sync", std::to_string(w->x + w->width / 2), std::to_string(w->y + w->height - 5)});
    return w;
  }
  std::string Log() const { return "\n" + ReadFile(s.Home().Path() + "/gravnel.log"); }

  SaverSession s;
  std::string ini;
};

class E2eSettingsTab : public E2eSettingsKeys, public ::testing::WithParamInterface<bool> {};

// From the list, Shift+Tab reaches Margin, the last control; checking it makes BottomMargin the
// last; four Tabs reach that edit; then Tab goes round to the list, and two more to Random. Had
// Tab stopped at the last control, the Space meant for Random would go into the edit.
TEST_P(E2eSettingsTab, ShiftTabFromTheFirstReachesTheLastAndTabFromTheLastTheFirst) {
  const bool withFiles = GetParam();
  std::string filez;
  if (withFiles) {
    filez = s.Home().Sub("pics") + "/a.txt";
    WriteFile(filez, "[MojieName=a]\n[END]\n");
    filez += ";";
  }
  WriteFile(ini, Settings(filez, "False", "100", "False", "16"));
  auto p = s.Start({"/C"});
  ASSERT_TRUE(WaitFor(p, kTitle)) << DescribeStatus(p.WaitExit(0)) << Log();
  ASSERT_EQ(s.Xdotool({"key", "--delay", "40", "shift+Tab", "space", "Tab", "Tab", "Tab", "Tab"}), 0);
  ASSERT_EQ(s.Xdotool({"type", "--delay", "40", "42"}), 0);
  ASSERT_EQ(s.Xdotool({"key", "--delay", "40", "Tab", "Tab", "Tab", "space", "Return"}), 0);
  const auto status = p.WaitExit(20000);
  ASSERT_TRUE(status && WIFEXITED(*status) && WEXITSTATUS(*status) == 0) << DescribeStatus(status) << Log();
  EXPECT_EQ(ReadFile(ini), Settings(filez, "True", "100", "True", "42"));
}

INSTANTIATE_TEST_SUITE_P(List, E2eSettingsTab, ::testing::Values(false, true),
                         [](const auto& info) { return std::string(info.param ? "WithFiles" : "Empty"); });

// The width of the selection highlight in the ZoomLevel edit, which the failed range check
// focuses with its whole text selected: the columns of the edit's row that show the highlight.
int SelectedWidth(SaverSession& s, const e2e::WindowInfo& w) {
  const int x0 = static_cast<int>(35 / kDialogCx * w.width), x1 = static_cast<int>(90 / kDialogCx * w.width);
  const int y0 = static_cast<int>(210 / kDialogCy * w.height), y1 = static_cast<int>(222 / kDialogCy * w.height);
  int best = 0, same = 0;
  // Mapped comes before painted: wait until the highlight is drawn and stays the same.
  e2e::WaitUntil(
      5000,
      [&] {
        const auto px = s.Client().Capture(w.x + x0, w.y + y0, x1 - x0, y1 - y0);
        int columns = 0;
        for (int x = 0; x < x1 - x0; ++x) {
          bool blue = false;
          for (int y = 0; y < y1 - y0 && !blue; ++y) {
            const std::uint32_t c = px[static_cast<std::size_t>(y) * static_cast<std::size_t>(x1 - x0) + x];
            const int r = static_cast<int>(c >> 16 & 0xFF), b = static_cast<int>(c & 0xFF);
            blue = b > 150 && b > r + 80;
          }
          columns += blue;
        }
        same = columns > 0 && columns == best ? same + 1 : 0;
        best = columns;
        return same >= 3;
      },
      50);
  return best;
}

// A stored ZoomLevel of -5 arrives as 4294967291, ten digits; the edit showed only the last five,
// as wide as a five-digit value. Whole, it is about twice that.
TEST_F(E2eSettingsKeys, ALongValueSetIntoAnEditIsShownWhole) {
  int widths[2] = {};
  const char* values[2] = {"12345", "-5"};
  for (int i = 0; i < 2; ++i) {
    WriteFile(ini, Settings("", "False", values[i], "False", "16"));
    auto p = s.Start({"/C"});
    // The range message comes first; Return dismisses it, and the focus is on the edit.
    ASSERT_TRUE(WaitFor(p, "Gravnel")) << DescribeStatus(p.WaitExit(0)) << Log();
    ASSERT_EQ(s.Xdotool({"key", "Return"}), 0);
    auto w = WaitFor(p, kTitle);
    ASSERT_TRUE(w) << DescribeStatus(p.WaitExit(0)) << Log();
    widths[i] = SelectedWidth(s, *w);
    ASSERT_EQ(s.Xdotool({"key", "Escape"}), 0);
    ASSERT_TRUE(p.WaitExit(20000)) << "Escape did not close it";
  }
  RecordProperty("five_digits_px", widths[0]);
  RecordProperty("ten_digits_px", widths[1]);
  ASSERT_GT(widths[0], 0) << "no highlight found in the ZoomLevel edit";
  EXPECT_GE(widths[1] * 10, widths[0] * 17) << "ten digits " << widths[1] << " px wide, five digits " << widths[0];
}

}  // namespace
