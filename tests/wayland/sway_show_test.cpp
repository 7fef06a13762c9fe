// The show on sway (headless, two outputs where a test says so): the picture on the first
// output and black on the others, over a top-layer panel, every key, click, wheel turn and move
// ending it without reaching the window behind, sharp pixels at scale 2, and an orderly end when
// the compositor goes.
#include <gtest/gtest.h>
#include <linux/input-event-codes.h>
#include <signal.h>
#include <sys/wait.h>

#include <algorithm>
#include <chrono>
#include <set>
#include <string>
#include <thread>

#include "tests/e2e/support/FileOpens.h"
#include "tests/e2e/support/WaitUntil.h"
#include "tests/wayland/support/WaylandSession.h"
#include "tests/wayland/support/WaylandTestClient.h"

namespace {

using e2e::Box;
using e2e::Capture;
using e2e::DescribeStatus;
using e2e::WaylandSession;
using e2e::WaylandTestClient;

constexpr std::uint32_t kRed = 0xFF0000;
constexpr std::uint32_t kPanel = 0x00FF00;

const char* kOneOutput = "output HEADLESS-1 resolution 640x480 position 0 0\n";
const char* kTwoOutputs =
    "output HEADLESS-1 resolution 640x480 position 0 0\n"
    "output HEADLESS-2 resolution 320x240 position 640 0\n";

// The output's capture once its corners are the show's red: the show is up there; nothing when
// they do not turn red.
std::optional<Capture> WaitForRed(WaylandSession& s, const std::string& output) {
  std::optional<Capture> shot;
  if (e2e::WaitUntil(e2e::kWaylandWaitMs, [&] {
        shot = s.CaptureOutput(output);
        return shot && shot->At(0, 0) == kRed && shot->At(shot->width - 1, shot->height - 1) == kRed;
      }))
    return shot;
  return std::nullopt;
}

TEST(E2eSway, ThePictureIsCentredOnTheFirstOutputOverThePanelAndTheOtherOutputIsBlack) {
  auto s = WaylandSession::Sway(kTwoOutputs, 2);
  WaylandTestClient client(s->RuntimeDir(), s->Display());
  ASSERT_TRUE(client.OpenPanel(40, kPanel)) << s->CompositorLog();
  auto before = s->CaptureOutput("HEADLESS-1");
  ASSERT_TRUE(before);
  ASSERT_EQ(before->At(10, 10), kPanel) << "the panel is not up before the show";
  s->WriteRedShow();
  auto saver = s->Start({"/S"});
  auto shot = WaitForRed(*s, "HEADLESS-1");
  ASSERT_TRUE(shot && shot->At(0, 0) == kRed) << s->ProgramLog();
  ASSERT_EQ(shot->width, 640);
  // Nothing of the panel shows through: the only ink is the picture's glyph, in the middle.
  for (int y = 0; y < 40; ++y)
    for (int x = 0; x < shot->width; ++x) ASSERT_NE(shot->At(x, y), kPanel) << x << "," << y;
  const Box ink = shot->InkOf(kRed);
  ASSERT_GT(ink.right, ink.left) << "no glyph on the red";
  EXPECT_LE(std::abs((ink.left + ink.right) - 640), 4) << ink.left << ".." << ink.right;
  EXPECT_LE(std::abs((ink.top + ink.bottom) - 480), 4) << ink.top << ".." << ink.bottom;
  EXPECT_LT(ink.right - ink.left, 40);

  auto other = s->CaptureOutput("HEADLESS-2");
  ASSERT_TRUE(other);
  EXPECT_EQ(other->width, 320);
  const Box otherInk = other->InkOf(0x000000);
  EXPECT_LT(otherInk.right, 0) << "the second output is not all black";
  saver.Signal(SIGTERM);
  EXPECT_TRUE(saver.WaitExit(e2e::kWaylandWaitMs));
}

struct InputCase {
  const char* name;
  void (*give)(WaylandTestClient&);
};

const InputCase kEndingInput[] = {
    {"KeyA", [](WaylandTestClient& c) { c.Key(KEY_A); }},
    {"Escape", [](WaylandTestClient& c) { c.Key(KEY_ESC); }},
    {"LeftClick", [](WaylandTestClient& c) { c.Click(BTN_LEFT); }},
    {"RightClick", [](WaylandTestClient& c) { c.Click(BTN_RIGHT); }},
    {"Wheel", [](WaylandTestClient& c) { c.Wheel(1); }},
    // A user's move is many small steps; the first report is where the pointer already was.
    {"Move", [](WaylandTestClient& c) {
       for (int i = 0; i < 5; ++i) c.Move(7, 5);
     }},
};

void PrintTo(const InputCase& c, std::ostream* os) { *os << c.name; }

class E2eSwayInput : public ::testing::TestWithParam<InputCase> {};

TEST_P(E2eSwayInput, EndsTheShowAndTheWindowBehindReceivesNoKeyNorClick) {
  auto s = WaylandSession::Sway(kOneOutput);
  WaylandTestClient client(s->RuntimeDir(), s->Display());
  ASSERT_TRUE(client.HasVirtualInput());
  ASSERT_TRUE(client.OpenLoggingWindow()) << s->CompositorLog();
  // The logging window has the keyboard and the pointer before the show: a key reaches it.
  client.Move(1, 1);
  client.Key(KEY_B);
  ASSERT_TRUE(e2e::WaitUntil(e2e::kWaylandWaitMs, [&] { return client.Logged().keys >= 1; })) << "the window behind gets no keys at all";
  const e2e::WindowLog before = client.Logged();

  const std::string file = s->WriteRedShow();
  e2e::FileOpens ticks(file);
  auto saver = s->Start({"/S"});
  ASSERT_TRUE(WaitForRed(*s, "HEADLESS-1")) << s->ProgramLog();
  ASSERT_TRUE(ticks.WaitForMore(2)) << s->ProgramLog();
  GetParam().give(client);
  const auto status = saver.WaitExit(e2e::kWaylandWaitMs);
  ASSERT_TRUE(status) << "the show did not end";
  EXPECT_TRUE(WIFEXITED(*status) && WEXITSTATUS(*status) == 0) << DescribeStatus(status) << s->ProgramLog();
  const e2e::WindowLog after = client.Logged();
  EXPECT_EQ(after.keys, before.keys) << "keys reached the window behind the show";
  EXPECT_EQ(after.buttons, before.buttons) << "clicks reached the window behind the show";
  EXPECT_EQ(after.axes, before.axes) << "wheel turns reached the window behind the show";
}

INSTANTIATE_TEST_SUITE_P(Each, E2eSwayInput, ::testing::ValuesIn(kEndingInput),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(E2eSway, AltAndF10DoNotEndTheShowNorDoesTimeWithoutInput) {
  auto s = WaylandSession::Sway(kOneOutput);
  WaylandTestClient client(s->RuntimeDir(), s->Display());
  ASSERT_TRUE(client.OpenLoggingWindow());
  const std::string file = s->WriteRedShow();
  e2e::FileOpens ticks(file);
  auto saver = s->Start({"/S"});
  ASSERT_TRUE(WaitForRed(*s, "HEADLESS-1")) << s->ProgramLog();
  // Five seconds with nobody at the machine: the show stays (the compositor's entering of the
  // pointer is the first position, not a move).
  std::this_thread::sleep_for(std::chrono::seconds(5));
  ASSERT_TRUE(saver.Running()) << s->ProgramLog();
  client.Key(KEY_LEFTALT);
  client.Key(KEY_F10);
  client.Sync();
  ASSERT_TRUE(ticks.WaitForMore(5));
  EXPECT_TRUE(saver.Running()) << "a system key ended the show";
  EXPECT_EQ(client.Logged().keys, 0) << "the system keys reached the window behind";
  saver.Signal(SIGTERM);
  const auto status = saver.WaitExit(e2e::kWaylandWaitMs);
  ASSERT_TRUE(status);
  // SIGTERM ends it as on X11: in order, then the process dies of the signal, as hosts expect.
  EXPECT_TRUE(WIFSIGNALED(*status) && WTERMSIG(*status) == SIGTERM) << DescribeStatus(status) << s->ProgramLog();
}

TEST(E2eSway, AtScaleTwoEveryPicturePixelIsATwoByTwoBlock) {
  auto s = WaylandSession::Sway("output HEADLESS-1 resolution 640x480 position 0 0 scale 2\n");
  s->WriteRedShow();
  auto saver = s->Start({"/S"});
  auto shot = WaitForRed(*s, "HEADLESS-1");
  ASSERT_TRUE(shot && shot->At(0, 0) == kRed) << s->ProgramLog();
  ASSERT_EQ(shot->width, 640);
  const Box ink = shot->InkOf(kRed);
  ASSERT_GT(ink.right, ink.left) << "no glyph";
  // The glyph is drawn at the scaled size (16 px text twice as large), every pixel doubled.
  EXPECT_GE(ink.bottom - ink.top, 16);
  int blocks = 0;
  for (int y = 0; y + 1 < shot->height; y += 2)
    for (int x = 0; x + 1 < shot->width; x += 2) {
      const std::uint32_t p = shot->At(x, y);
      ASSERT_TRUE(shot->At(x + 1, y) == p && shot->At(x, y + 1) == p && shot->At(x + 1, y + 1) == p)
          << "the block at " << x << "," << y << " is not one colour";
      blocks += p != kRed;
    }
  EXPECT_GT(blocks, 4);
  EXPECT_LE(std::abs((ink.left + ink.right) - 640), 4);
}

TEST(E2eSway, TheCompositorGoingEndsTheShowWithOneLine) {
  auto s = WaylandSession::Sway(kOneOutput);
  const std::string file = s->WriteRedShow();
  e2e::FileOpens ticks(file);
  auto saver = s->Start({"/S"});
  ASSERT_TRUE(ticks.WaitForMore(2)) << s->ProgramLog();
  s->StopCompositor();
  const auto status = saver.WaitExit(e2e::kWaylandWaitMs);
  ASSERT_TRUE(status) << "still running after the compositor went";
  EXPECT_TRUE(WIFEXITED(*status) && WEXITSTATUS(*status) == 1) << DescribeStatus(status);
  const std::string log = s->ProgramLog();
  EXPECT_EQ(std::count(log.begin(), log.end(), '\n'), 1) << log;
  EXPECT_NE(log.find("compositor"), std::string::npos) << log;
}

// Outputs that go are tested on kwin: sway 1.7 cannot disable a headless output (the commit
// fails) and has no command that unplugs one.
TEST(E2eSway, AnOutputThatComesWhileTheShowIsUpIsCoveredBlackAndAKeyEndsTheShowAfter) {
  auto s = WaylandSession::Sway(std::string(kOneOutput) + "output HEADLESS-2 resolution 640x480 position 640 0\n");
  WaylandTestClient client(s->RuntimeDir(), s->Display());
  ASSERT_TRUE(client.HasVirtualInput());
  s->WriteRedShow();
  auto saver = s->Start({"/S"});
  ASSERT_TRUE(WaitForRed(*s, "HEADLESS-1")) << s->ProgramLog();
  std::string out;
  ASSERT_EQ(s->Swaymsg({"create_output"}, out), 0) << out;
  // The new output shows sway's grey desktop until the show covers it black.
  std::optional<Capture> second;
  EXPECT_TRUE(e2e::WaitUntil(e2e::kWaylandWaitMs, [&] {
    second = s->CaptureOutput("HEADLESS-2");
    return second && second->InkOf(0x000000).right < 0;
  })) << "the output that came is not covered";
  EXPECT_TRUE(WaitForRed(*s, "HEADLESS-1")) << "the picture left its output";
  client.Key(KEY_A);
  const auto status = saver.WaitExit(e2e::kWaylandWaitMs);
  ASSERT_TRUE(status) << "a key did not end the show";
  EXPECT_TRUE(WIFEXITED(*status) && WEXITSTATUS(*status) == 0) << DescribeStatus(status) << s->ProgramLog();
}

}  // namespace
