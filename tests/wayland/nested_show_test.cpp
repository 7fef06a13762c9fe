// The show on GNOME's and KDE's compositors, each nested in a private Xvfb and driven through it
// with xdotool as a user would: on mutter a fullscreen toplevel (it has no layer shell), on kwin
// an overlay-layer surface, each taking the keyboard from the window behind, ending on a key, a
// click or a move, and staying up without input; with two outputs the picture on one and the
// other black, and on the one left when an output goes.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>

#include <algorithm>
#include <optional>
#include <chrono>
#include <string>
#include <thread>
#include <tuple>

#include "tests/e2e/support/FileOpens.h"
#include "tests/e2e/support/WaitUntil.h"
#include "tests/e2e/support/XClient.h"
#include "tests/wayland/support/WaylandSession.h"
#include "tests/wayland/support/WaylandTestClient.h"

namespace {

using e2e::DescribeStatus;
using e2e::WaylandSession;
using e2e::WaylandTestClient;

constexpr std::uint32_t kRed = 0xFF0000;

struct Compositor {
  const char* name;
  std::unique_ptr<WaylandSession> (*start)(int width, int height);
  // The nested output, at the outer screen's top left: mutter's default window, kwin's the screen.
  int outputWidth, outputHeight;
};
void PrintTo(const Compositor& c, std::ostream* os) { *os << c.name; }

const Compositor kCompositors[] = {
    {"Mutter", [](int w, int h) { return WaylandSession::Mutter(w, h); }, 800, 600},
    {"Kwin", [](int w, int h) { return WaylandSession::Kwin(w, h); }, 1024, 768},
};

int Xdotool(WaylandSession& s, const std::vector<std::string>& args) {
  std::vector<std::string> argv{"xdotool"};
  argv.insert(argv.end(), args.begin(), args.end());
  return e2e::RunTool(argv, {"DISPLAY=" + s.Outer()->Display(), "PATH=/usr/bin:/bin"});
}

struct Session {
  explicit Session(const Compositor& c) : compositor(c) {}
  const Compositor& compositor;
  std::unique_ptr<WaylandSession> s = compositor.start(1024, 768);
  WaylandTestClient client{s->RuntimeDir(), s->Display()};

  bool ShowIsUp() {
    auto shot = s->CaptureOutput();
    return shot && shot->At(0, 0) == kRed && shot->At(compositor.outputWidth - 1, compositor.outputHeight - 1) == kRed;
  }
};

// The logging window is up and has the keyboard: a key typed now reaches it.
void OpenWindowBehind(Session& m) {
  ASSERT_TRUE(m.client.OpenLoggingWindow()) << m.s->CompositorLog();
  // The pointer in the nested compositor's window, where its keyboard focus follows.
  ASSERT_EQ(Xdotool(*m.s, {"mousemove", "400", "300"}), 0);
  ASSERT_TRUE(e2e::WaitUntil(e2e::kWaylandWaitMs, [&] {
    Xdotool(*m.s, {"key", "b"});
    return m.client.Logged().keys >= 1;
  })) << "the window behind gets no keys at all";
}

class E2eNested : public ::testing::TestWithParam<Compositor> {};

TEST_P(E2eNested, ThePictureIsCentredAndTheShowStaysWithoutInputThenEndsOnAKeyUnseenBehind) {
  Session m(GetParam());
  WaylandSession& s = *m.s;
  ASSERT_NO_FATAL_FAILURE(OpenWindowBehind(m));
  s.WriteRedShow();
  auto saver = s.Start({"/S"});
  ASSERT_TRUE(e2e::WaitUntil(e2e::kWaylandWaitMs, [&] { return m.ShowIsUp(); })) << s.ProgramLog() << s.CompositorLog();
  auto shot = s.CaptureOutput();
  ASSERT_TRUE(shot);
  const int w = GetParam().outputWidth, h = GetParam().outputHeight;
  int left = w, right = -1, top = h, bottom = -1;
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x)
      if (shot->At(x, y) != kRed) {
        left = std::min(left, x), right = std::max(right, x + 1);
        top = std::min(top, y), bottom = std::max(bottom, y + 1);
      }
  ASSERT_GT(right, left) << "no glyph on the red";
  EXPECT_LE(std::abs(left + right - w), 4) << left << ".." << right;
  EXPECT_LE(std::abs(top + bottom - h), 4) << top << ".." << bottom;

  // The GNOME fault under Xwayland: the show ended by itself when mutter entered the pointer.
  std::this_thread::sleep_for(std::chrono::seconds(5));
  ASSERT_TRUE(saver.Running()) << s.ProgramLog();
  const int keysBefore = m.client.Logged().keys;
  ASSERT_EQ(Xdotool(s, {"key", "a"}), 0);
  const auto status = saver.WaitExit(e2e::kWaylandWaitMs);
  ASSERT_TRUE(status) << "a key did not end the show";
  EXPECT_TRUE(WIFEXITED(*status) && WEXITSTATUS(*status) == 0) << DescribeStatus(status);
  EXPECT_EQ(m.client.Logged().keys, keysBefore) << "the key reached the window behind the show";
}

INSTANTIATE_TEST_SUITE_P(Each, E2eNested, ::testing::ValuesIn(kCompositors),
                         [](const auto& info) { return std::string(info.param.name); });

// mutter paints each monitor on its own frame clock: the monitor with the picture can show it a
// frame before the other shows its black cover, though both went in one flush. So the test waits
// for the whole state, which a monitor that stays uncovered never reaches.
TEST(E2eMutter, WithTwoMonitorsThePictureIsCentredOnOneAndTheOtherIsBlack) {
  auto s = WaylandSession::Mutter(1800, 700, 2);
  // A window of the test's own is shown first: mutter has set its monitors up by then.
  WaylandTestClient client(s->RuntimeDir(), s->Display());
  ASSERT_TRUE(client.OpenLoggingWindow()) << s->CompositorLog();
  // mutter draws its pointer into its window; over the show it is hidden, anywhere else it would
  // be counted as the show's pixels. It waits on the left monitor's middle.
  ASSERT_EQ(Xdotool(*s, {"mousemove", "400", "300"}), 0);
  const std::string file = s->WriteRedShow();
  e2e::FileOpens ticks(file);
  auto saver = s->Start({"/S"});
  // The nested window holds the two 800x600 monitors side by side; the picture goes on the one
  // mutter announces first, which need not be the left one.
  auto blackPixels = [](const e2e::Capture& c, int x0) {
    int n = 0;
    for (int y = 0; y < 600; ++y)
      for (int x = 0; x < 800; ++x) n += c.At(x0 + x, y) == 0x000000;
    return n;
  };
  std::optional<e2e::Capture> shot;
  int picture = -1;
  const bool covered = e2e::WaitUntil(e2e::kWaylandWaitMs, [&] {
    shot = s->CaptureOutput();
    picture = -1;
    for (int m = 0; m < 2 && shot; ++m)
      if (shot->At(800 * m, 0) == kRed && shot->At(800 * m + 799, 599) == kRed) picture = m;
    return picture >= 0 && blackPixels(*shot, 800 * (1 - picture)) == 800 * 600;
  });
  ASSERT_GE(picture, 0) << "the picture never came" << s->ProgramLog() << s->CompositorLog();
  // mutter's own background is black too: this also says that nothing of the picture spills over.
  ASSERT_TRUE(covered) << "the other monitor is not black: " << 800 * 600 - blackPixels(*shot, 800 * (1 - picture))
                       << " pixels are not";
  const int x0 = 800 * picture;
  int left = 800, right = -1, top = 600, bottom = -1;
  for (int y = 0; y < 600; ++y)
    for (int x = 0; x < 800; ++x)
      if (shot->At(x0 + x, y) != kRed) {
        left = std::min(left, x), right = std::max(right, x + 1);
        top = std::min(top, y), bottom = std::max(bottom, y + 1);
      }
  ASSERT_GT(right, left) << "no glyph on the red";
  EXPECT_LE(std::abs(left + right - 800), 4) << left << ".." << right;
  EXPECT_LE(std::abs(top + bottom - 600), 4) << top << ".." << bottom;
  // The cover stays: after a few more ticks of the show the other monitor is black still.
  ASSERT_TRUE(ticks.WaitForMore(5)) << s->ProgramLog();
  shot = s->CaptureOutput();
  ASSERT_TRUE(shot);
  EXPECT_EQ(blackPixels(*shot, 800 * (1 - picture)), 800 * 600) << "the other monitor's cover went";
  ASSERT_TRUE(saver.Running()) << s->ProgramLog();
}

// kwin's windowed mode opens one outer window per output, each 400x300, and drops an output
// when its window is asked to close: an output going as a user unplugs one. The picture stays a
// minute, so before then only the show's drawing it again puts it on the other output.
class E2eKwinOutputGoes : public ::testing::TestWithParam<bool> {};

TEST_P(E2eKwinOutputGoes, ThePictureIsCentredOnTheOutputLeftAndTheShowRunsOn) {
  const bool picturesOutputGoes = GetParam();
  auto s = WaylandSession::Kwin(1000, 400, {"--output-count", "2", "--width", "400", "--height", "300"});
  e2e::XClient x(s->Outer()->Display());
  std::vector<e2e::WindowInfo> outputs;
  ASSERT_TRUE(e2e::WaitUntil(e2e::kWaylandWaitMs, [&] {
    outputs = x.TopLevels();
    return outputs.size() == 2;
  }));
  // Both open at the top left: one goes beside the other before the show, where moving it would
  // end it.
  ASSERT_EQ(Xdotool(*s, {"windowmove", std::to_string(outputs[0].id), "500", "0"}), 0);
  ASSERT_EQ(Xdotool(*s, {"mousemove", "200", "150"}), 0);
  ASSERT_TRUE(e2e::WaitUntil(e2e::kWaylandWaitMs, [&] { return x.TopLevels()[0].x == 500; }));
  s->WriteRedShow(600);
  auto saver = s->Start({"/S"});
  auto redAt = [&](const e2e::Capture& c, int x0) { return c.At(x0, 0) == kRed && c.At(x0 + 399, 299) == kRed; };
  std::optional<e2e::Capture> shot;
  int pictureX = -1;
  ASSERT_TRUE(e2e::WaitUntil(e2e::kWaylandWaitMs, [&] {
    shot = s->CaptureOutput();
    pictureX = shot && redAt(*shot, 0) ? 0 : shot && redAt(*shot, 500) ? 500 : -1;
    return pictureX >= 0;
  })) << s->ProgramLog() << s->CompositorLog();
  const int goesX = picturesOutputGoes ? pictureX : 500 - pictureX, staysX = 500 - goesX;
  Window goes = 0;
  for (const e2e::WindowInfo& w : x.TopLevels())
    if (w.x == goesX) goes = w.id;
  ASSERT_NE(goes, 0u);
  XEvent ev{};
  ev.xclient.type = ClientMessage;
  ev.xclient.window = goes;
  ev.xclient.message_type = XInternAtom(x.Raw(), "WM_PROTOCOLS", False);
  ev.xclient.format = 32;
  ev.xclient.data.l[0] = static_cast<long>(XInternAtom(x.Raw(), "WM_DELETE_WINDOW", False));
  ev.xclient.data.l[1] = CurrentTime;
  ASSERT_NE(XSendEvent(x.Raw(), goes, False, NoEventMask, &ev), 0);
  XFlush(x.Raw());
  ASSERT_TRUE(x.WaitForNoWindow([&](const e2e::WindowInfo& w) { return w.id == goes; }, e2e::kWaylandWaitMs));
  ASSERT_TRUE(e2e::WaitUntil(e2e::kWaylandWaitMs, [&] {
    shot = s->CaptureOutput();
    return shot && redAt(*shot, staysX);
  })) << "no picture on the output left" << s->ProgramLog() << s->CompositorLog();
  // kwin may show the closed surface of the output that went there for a frame or two: the
  // picture must still be there a while later, drawn again by the show.
  std::this_thread::sleep_for(std::chrono::seconds(1));
  shot = s->CaptureOutput();
  ASSERT_TRUE(shot && redAt(*shot, staysX)) << "the picture did not stay on the output left" << s->ProgramLog();
  int l = 400, r = -1, t = 300, b = -1;
  for (int y = 0; y < 300; ++y)
    for (int px = 0; px < 400; ++px)
      if (shot->At(staysX + px, y) != kRed) {
        l = std::min(l, px), r = std::max(r, px + 1);
        t = std::min(t, y), b = std::max(b, y + 1);
      }
  ASSERT_GT(r, l) << "no glyph on the red";
  EXPECT_LE(std::abs(l + r - 400), 4) << l << ".." << r;
  EXPECT_LE(std::abs(t + b - 300), 4) << t << ".." << b;
  ASSERT_TRUE(saver.Running()) << s->ProgramLog();
  Window stays = 0;
  for (const e2e::WindowInfo& w : x.TopLevels())
    if (w.x == staysX) stays = w.id;
  ASSERT_EQ(Xdotool(*s, {"key", "--window", std::to_string(stays), "a"}), 0);
  const auto status = saver.WaitExit(e2e::kWaylandWaitMs);
  ASSERT_TRUE(status) << "a key did not end the show";
  EXPECT_TRUE(WIFEXITED(*status) && WEXITSTATUS(*status) == 0) << DescribeStatus(status) << s->ProgramLog();
}

INSTANTIATE_TEST_SUITE_P(Each, E2eKwinOutputGoes, ::testing::Values(false, true), [](const auto& info) {
  return std::string(info.param ? "ThePicturesOutput" : "TheOtherOutput");
});

// kwin at scale 1.5 offers the fractional scale: the show's buffer is the output's own pixels,
// each picture pixel a whole block of them, so no screen pixel is a blend of two colours. (Drawn
// at scale 2 and shrunk by the compositor, the glyph's edges would be.)
TEST(E2eKwin, AtScaleOneAndAHalfEveryPixelOfThePictureIsOneOfItsColours) {
  auto s = WaylandSession::Kwin(1000, 800, {"--scale", "1.5", "--width", "600", "--height", "450"});
  // The output is the outer window: 600x450 at 1.5, 900x675 pixels.
  const int w = 900, h = 675;
  s->WriteRedShow(600);
  auto saver = s->Start({"/S"});
  std::optional<e2e::Capture> shot;
  ASSERT_TRUE(e2e::WaitUntil(e2e::kWaylandWaitMs, [&] {
    shot = s->CaptureOutput();
    return shot && shot->At(0, 0) == kRed && shot->At(w - 1, h - 1) == kRed;
  })) << s->ProgramLog() << s->CompositorLog();
  // The picture's colours: its red background and its black "#".
  int glyph = 0, blended = 0;
  int left = w, right = -1, top = h, bottom = -1;
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      const std::uint32_t p = shot->At(x, y);
      if (p == kRed) continue;
      if (p != 0x000000 && ++blended <= 3) ADD_FAILURE() << "pixel " << x << "," << y << " is " << std::hex << p;
      ++glyph;
      left = std::min(left, x), right = std::max(right, x + 1), top = std::min(top, y), bottom = std::max(bottom, y + 1);
    }
  EXPECT_EQ(blended, 0) << "pixels of blended colours";
  ASSERT_GT(glyph, 20) << "no glyph on the red";
  EXPECT_LE(std::abs(left + right - w), 4) << left << ".." << right;
  EXPECT_LE(std::abs(top + bottom - h), 4) << top << ".." << bottom;
  saver.Signal(SIGTERM);
  EXPECT_TRUE(saver.WaitExit(e2e::kWaylandWaitMs));
}

struct InputCase {
  const char* name;
  std::vector<std::string> xdotool;
};
void PrintTo(const InputCase& c, std::ostream* os) { *os << c.name; }

const InputCase kEndingInput[] = {
    {"Escape", {"key", "Escape"}},
    {"Click", {"click", "1"}},
    {"Wheel", {"click", "5"}},
    {"Move", {"mousemove_relative", "--", "30", "20"}},
};

class E2eNestedInput : public ::testing::TestWithParam<std::tuple<Compositor, InputCase>> {};

TEST_P(E2eNestedInput, EndsTheShowAndReachesNoWindowBehind) {
  Session m(std::get<0>(GetParam()));
  WaylandSession& s = *m.s;
  ASSERT_NO_FATAL_FAILURE(OpenWindowBehind(m));
  const std::string file = s.WriteRedShow();
  e2e::FileOpens ticks(file);
  auto saver = s.Start({"/S"});
  ASSERT_TRUE(e2e::WaitUntil(e2e::kWaylandWaitMs, [&] { return m.ShowIsUp(); })) << s.ProgramLog();
  ASSERT_TRUE(ticks.WaitForMore(2));
  const e2e::WindowLog before = m.client.Logged();
  ASSERT_EQ(Xdotool(s, std::get<1>(GetParam()).xdotool), 0);
  const auto status = saver.WaitExit(e2e::kWaylandWaitMs);
  ASSERT_TRUE(status) << "the show did not end";
  EXPECT_TRUE(WIFEXITED(*status) && WEXITSTATUS(*status) == 0) << DescribeStatus(status);
  const e2e::WindowLog after = m.client.Logged();
  EXPECT_EQ(after.keys, before.keys) << "the key reached the window behind";
  EXPECT_EQ(after.buttons, before.buttons) << "the click reached the window behind";
  EXPECT_EQ(after.axes, before.axes) << "the wheel reached the window behind";
}

INSTANTIATE_TEST_SUITE_P(Each, E2eNestedInput,
                         ::testing::Combine(::testing::ValuesIn(kCompositors), ::testing::ValuesIn(kEndingInput)),
                         [](const auto& info) {
                           return std::string(std::get<0>(info.param).name) + std::get<1>(info.param).name;
                         });

}  // namespace
