// A new picture of another size on another background replaces the last one whole: on sway (at
// scale 1 and 2) and on mutter the output shows the new picture and nothing of the old.
#include <gtest/gtest.h>
#include <signal.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <sstream>
#include <string>

#include "tests/e2e/support/ChildProcess.h"
#include "tests/e2e/support/WaitUntil.h"
#include "tests/wayland/support/WaylandSession.h"
#include "tests/wayland/support/WaylandTestClient.h"

namespace {

using e2e::Box;
using e2e::Capture;
using e2e::WaylandSession;

// The first picture: wide, yellow on red, for three seconds; the second: one glyph, white on
// blue, for good. (The file's colours are 0x00BBGGRR.)
const char* kTwoPictures =
    "Time=30\r\nForeColor=00FFFF\r\nBackColor=0000FF\r\n[MojieName=wide]\r\n"
    "WWWWWWWWWWWWWWWWWWWW\r\nWWWWWWWWWWWWWWWWWWWW\r\nWWWWWWWWWWWWWWWWWWWW\r\n[END]\r\n"
    "Time=9999\r\nForeColor=FFFFFF\r\nBackColor=FF0000\r\n[MojieName=small]\r\n#\r\n[END]\r\n";
constexpr std::uint32_t kRed = 0xFF0000, kBlue = 0x0000FF;

struct Compositor {
  const char* name;
  std::unique_ptr<WaylandSession> (*start)();
  const char* output;  // sway's output to capture; the outer screen for a nested compositor
  int width, height;   // the output, at the capture's top left
};
void PrintTo(const Compositor& c, std::ostream* os) { *os << c.name; }

const Compositor kCompositors[] = {
    {"Sway", [] { return WaylandSession::Sway("output HEADLESS-1 resolution 640x480 position 0 0\n"); }, "HEADLESS-1",
     640, 480},
    {"SwayAtScaleTwo",
     [] { return WaylandSession::Sway("output HEADLESS-1 resolution 640x480 position 0 0 scale 2\n"); }, "HEADLESS-1",
     640, 480},
    {"Mutter", [] { return WaylandSession::Mutter(1024, 768); }, "", 800, 600},
};

class E2eWaylandPictureChange : public ::testing::TestWithParam<Compositor> {};

TEST_P(E2eWaylandPictureChange, TheNextPictureOfAnotherSizeAndBackgroundLeavesNothingOfTheLast) {
  const Compositor& o = GetParam();
  auto s = o.start();
  // mutter draws its pointer into its window, at the top left until it first moves there; the
  // show hides it once the pointer is over it. A window of the test's own shows mutter is ready
  // for the move.
  std::unique_ptr<e2e::WaylandTestClient> client;
  if (s->Outer()) {
    client = std::make_unique<e2e::WaylandTestClient>(s->RuntimeDir(), s->Display());
    ASSERT_TRUE(client->OpenLoggingWindow()) << s->CompositorLog();
    ASSERT_EQ(e2e::RunTool({"xdotool", "mousemove", "700", "500"}, {"DISPLAY=" + s->Outer()->Display(), "PATH=/usr/bin:/bin"}), 0);
  }
  std::string home;
  for (const std::string& e : s->Environment())
    if (e.rfind("HOME=", 0) == 0) home = e.substr(5);
  ASSERT_FALSE(home.empty());
  std::ofstream(home + "/pictures.txt", std::ios::binary) << kTwoPictures;
  std::filesystem::create_directories(home + "/.config");
  std::ofstream(home + "/.config/Gravnel.ini", std::ios::binary) << "[General]\r\nFilez=" << home << "/pictures.txt;\r\n";
  auto saver = s->Start({"/S"});

  auto cornersAre = [&](std::uint32_t color, std::optional<Capture>& shot) {
    shot = s->CaptureOutput(o.output);
    return shot && shot->At(0, 0) == color && shot->At(o.width - 1, o.height - 1) == color;
  };
  auto corners = [&](const std::optional<Capture>& shot) {
    std::ostringstream out;
    if (shot) out << std::hex << ": the corners are 0x" << shot->At(0, 0) << " and 0x" << shot->At(o.width - 1, o.height - 1);
    return out.str();
  };
  std::optional<Capture> first, second;
  ASSERT_TRUE(e2e::WaitUntil(e2e::kWaylandWaitMs, [&] { return cornersAre(kRed, first); }))
      << "the first picture never showed" << corners(first) << s->ProgramLog();
  const Box wide = first->InkOf(kRed, o.width, o.height);
  ASSERT_GT(wide.Width(), 100) << "the first picture is not the wide one";
  ASSERT_TRUE(e2e::WaitUntil(e2e::kWaylandWaitMs, [&] { return cornersAre(kBlue, second); }))
      << "the second picture never showed" << corners(second) << s->ProgramLog();

  // White on blue, and what its glyph's edges blend of the two, all have full blue; the first
  // picture's yellow and red, and their blends, have none.
  for (int y = 0; y < o.height; ++y)
    for (int x = 0; x < o.width; ++x)
      ASSERT_EQ(second->At(x, y) & 0xFF, 0xFFu) << "at " << x << "," << y << ": 0x" << std::hex << second->At(x, y);
  const Box glyph = second->InkOf(kBlue, o.width, o.height);
  ASSERT_GT(glyph.Width(), 0) << "no glyph on the blue";
  EXPECT_LT(glyph.Width(), wide.Width() / 4);
  EXPECT_LE(std::abs(glyph.left + glyph.right - o.width), 4) << glyph.left << ".." << glyph.right;
  EXPECT_LE(std::abs(glyph.top + glyph.bottom - o.height), 4) << glyph.top << ".." << glyph.bottom;
  saver.Signal(SIGTERM);
  EXPECT_TRUE(saver.WaitExit(e2e::kWaylandWaitMs));
}

INSTANTIATE_TEST_SUITE_P(Each, E2eWaylandPictureChange, ::testing::ValuesIn(kCompositors),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
