// The full-screen show on a screen with two RandR 1.5 monitors (set by the test on its private
// Xvfb, which keeps monitors made with XRRSetMonitor): the picture on the primary one, the other
// black over the desktop, and input over either ends it.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include "tests/e2e/support/SaverSession.h"
#include "tests/e2e/support/WaitUntil.h"

namespace {

using e2e::DescribeStatus;
using e2e::SaverSession;

constexpr std::uint32_t kBlack = 0x000000;

// The primary monitor on the right, not at the screen's origin, so the picture's place shows
// that positions follow it; the other on the left, smaller. Below the left one lies a strip that
// no monitor shows.
struct Rect {
  int x, y, width, height;
};
constexpr Rect kPrimary{500, 0, 700, 500};
constexpr Rect kOther{0, 0, 500, 400};

class TwoMonitors : public ::testing::Test {
protected:
  TwoMonitors() : s(1200, 500) { s.WriteRedShow(); }
  void SetUp() override {
    ASSERT_TRUE(s.Client().SetMonitor("right", kPrimary.x, kPrimary.y, kPrimary.width, kPrimary.height, true, true));
    ASSERT_TRUE(s.Client().SetMonitor("left", kOther.x, kOther.y, kOther.width, kOther.height, false, false));
    // The desktop: a white window of the test's own over the whole screen.
    desktop = s.Client().CreateHost(1200, 500, "desktop", 0, 0);
  }

  // Waits until the primary monitor shows the picture and the other is black all over.
  bool WaitForTheShow() {
    return e2e::WaitUntil(e2e::kShowMs, [&] {
      return s.Client().Capture(kPrimary.x + 5, 5, 1, 1)[0] == e2e::kRedShowPixel &&
             s.Client().Capture(5, 5, 1, 1)[0] == kBlack;
    });
  }

  SaverSession s;
  Window desktop = 0;
};

TEST_F(TwoMonitors, PictureOnThePrimaryOtherBlackNothingOfTheDesktop) {
  ASSERT_EQ(s.Xdotool({"mousemove", "100", "100"}), 0);  // the pointer rests on the other monitor
  auto saver = s.Start({"/S"});
  ASSERT_TRUE(WaitForTheShow()) << DescribeStatus(saver.WaitExit(0)) << "; " << s.ProgramLog();

  const auto screen = s.Client().Capture(0, 0, 1200, 500);
  int primaryRed = 0, otherBlack = 0, redElsewhere = 0, strip = 0, stripWhite = 0;
  for (int y = 0; y < 500; ++y)
    for (int x = 0; x < 1200; ++x) {
      const std::uint32_t px = screen[static_cast<std::size_t>(y) * 1200 + x];
      const bool inPrimary = x >= kPrimary.x && y < kPrimary.height;
      const bool inOther = x < kOther.width && y < kOther.height;
      if (inPrimary && px == e2e::kRedShowPixel) ++primaryRed;
      if (!inPrimary && px == e2e::kRedShowPixel) ++redElsewhere;
      if (inOther && px == kBlack) ++otherBlack;
      if (!inPrimary && !inOther) ++strip, stripWhite += px == 0xFFFFFF;
    }
  EXPECT_GT(primaryRed, kPrimary.width * kPrimary.height / 2) << "the picture is not on the primary monitor";
  EXPECT_EQ(redElsewhere, 0) << "the picture spills beyond the primary monitor";
  EXPECT_EQ(otherBlack, kOther.width * kOther.height) << "the desktop shows on the other monitor";
  // What no monitor shows is left alone: the covers follow the monitors, not the whole screen.
  EXPECT_EQ(stripWhite, strip);

  // The saver's own window is the primary monitor's size and place.
  bool found = false;
  for (const e2e::WindowInfo& w : s.Client().WindowsOf(saver.Pid()))
    found = found || (w.mapped && w.x == kPrimary.x && w.y == kPrimary.y && w.width == kPrimary.width &&
                      w.height == kPrimary.height);
  EXPECT_TRUE(found) << "no window of the saver over the primary monitor";
  EXPECT_TRUE(s.Client().CursorIsBlank()) << "the cursor shows over the other monitor";
  EXPECT_TRUE(saver.Running()) << DescribeStatus(saver.WaitExit(0));
}

struct InputCase {
  const char* name;
  std::string pointerX, pointerY;     // where the pointer rests when the show starts
  std::vector<std::string> xdotool;  // once the show is up
};
void PrintTo(const InputCase& c, std::ostream* os) { *os << c.name; }

class TwoMonitorsInput : public TwoMonitors, public ::testing::WithParamInterface<InputCase> {};

TEST_P(TwoMonitorsInput, EndsTheShowFromEitherMonitor) {
  ASSERT_EQ(s.Xdotool({"mousemove", GetParam().pointerX, GetParam().pointerY}), 0);
  auto saver = s.Start({"/S"});
  ASSERT_TRUE(WaitForTheShow()) << DescribeStatus(saver.WaitExit(0)) << "; " << s.ProgramLog();
  ASSERT_TRUE(saver.Running()) << DescribeStatus(saver.WaitExit(0));
  ASSERT_EQ(s.Xdotool(GetParam().xdotool), 0);
  const auto status = saver.WaitExit(e2e::kExitMs);
  ASSERT_TRUE(status) << "still running after the input; " << s.ProgramLog();
  EXPECT_TRUE(WIFEXITED(*status) && WEXITSTATUS(*status) == 0) << DescribeStatus(status);
  // Nothing of its own is left over the desktop.
  EXPECT_EQ(s.Client().Capture(5, 5, 1, 1)[0], 0xFFFFFFu);
}

INSTANTIATE_TEST_SUITE_P(
    Input, TwoMonitorsInput,
    ::testing::Values(InputCase{"KeyWithThePointerOnTheOther", "100", "100", {"key", "a"}},
                      InputCase{"ButtonOnTheOther", "100", "100", {"click", "1"}},
                      InputCase{"MoveOnTheOther", "100", "100", {"mousemove", "140", "130"}},
                      InputCase{"KeyWithThePointerOnThePrimary", "800", "200", {"key", "b"}}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace

// Xwayland marks no monitor primary: the picture then goes on one of them whole, the first RandR
// lists, and the other is black; it is not laid over both and split at their seam.
TEST(TwoMonitorsNoPrimary, ThePictureOnOneMonitorWholeTheOtherBlack) {
  SaverSession s(1200, 500);
  s.WriteRedShow();
  ASSERT_TRUE(s.Client().SetMonitor("right", kPrimary.x, kPrimary.y, kPrimary.width, kPrimary.height, false, true));
  ASSERT_TRUE(s.Client().SetMonitor("left", kOther.x, kOther.y, kOther.width, kOther.height, false, false));
  auto saver = s.Start({"/S"});
  const auto isRed = [&](int x, int y) { return s.Client().Capture(x, y, 1, 1)[0] == e2e::kRedShowPixel; };
  e2e::WaitUntil(e2e::kShowMs, [&] { return isRed(kPrimary.x + 5, 5) || isRed(5, 5); });
  const bool onRight = isRed(kPrimary.x + 5, 5);
  ASSERT_TRUE(onRight || isRed(5, 5)) << "no picture on either monitor; " << DescribeStatus(saver.WaitExit(0));
  const Rect holder = onRight ? kPrimary : kOther, other = onRight ? kOther : kPrimary;
  const auto inside = [](const Rect& r, int x, int y) {
    return x >= r.x && x < r.x + r.width && y >= r.y && y < r.y + r.height;
  };
  const auto screen = s.Client().Capture(0, 0, 1200, 500);
  long holderRed = 0, otherBlack = 0, redElsewhere = 0;
  for (int y = 0; y < 500; ++y)
    for (int x = 0; x < 1200; ++x) {
      const std::uint32_t px = screen[static_cast<std::size_t>(y) * 1200 + x];
      if (inside(holder, x, y)) holderRed += px == e2e::kRedShowPixel;
      else if (px == e2e::kRedShowPixel) ++redElsewhere;
      if (inside(other, x, y)) otherBlack += px == kBlack;
    }
  EXPECT_GT(holderRed, holder.width * holder.height / 2) << "the picture does not fill its monitor";
  EXPECT_EQ(redElsewhere, 0) << "the picture is laid over both monitors";
  EXPECT_EQ(otherBlack, other.width * other.height) << "the other monitor is not black all over";
}
