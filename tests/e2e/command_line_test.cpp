// The real program with a host's options over the settings file (--file, --maximize), and in an
// ordinary window of its own (--window), on a private X server.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>

#include <algorithm>
#include <climits>
#include <cstdlib>
#include <fstream>

#include "tests/e2e/support/SaverSession.h"
#include "tests/e2e/support/WaitUntil.h"

namespace {

using e2e::DescribeStatus;
using e2e::SaverSession;

// The server's pixels (0x00RRGGBB) of the files' colours, which are written 0x00BBGGRR.
constexpr std::uint32_t kRed = 0xFF0000, kGreen = 0x00FF00, kYellow = 0xFFFF00, kBlue = 0x0000FF,
                        kMagenta = 0xFF00FF;

// Two lines of two "■" (code page 932): a block of ink whose size shows the scale.
std::string Blocks(const char* name, const char* fore, const char* back) {
  return std::string("Time=9\r\nForeColor=") + fore + "\r\nBackColor=" + back + "\r\n[MojieName=" + name +
         "]\r\n\x81\xa1\x81\xa1\r\n\x81\xa1\x81\xa1\r\n[END]\r\n";
}

struct Seen {
  long background = 0;
  int inkTop = INT_MAX, inkBottom = -1;  // the rows that hold ink
  bool magenta = false;
};

std::string ReadAll(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

Seen Look(SaverSession& s, int x, int y, int width, int height, std::uint32_t background, std::uint32_t ink) {
  Seen seen;
  const auto pixels = s.Client().Capture(x, y, width, height);
  for (int row = 0; row < height; ++row)
    for (int col = 0; col < width; ++col) {
      const std::uint32_t px = pixels[static_cast<std::size_t>(row) * width + col];
      if (px == background) ++seen.background;
      if (px == kMagenta) seen.magenta = true;
      if (px == ink) {
        seen.inkTop = std::min(seen.inkTop, row);
        seen.inkBottom = std::max(seen.inkBottom, row);
      }
    }
  return seen;
}

TEST(E2eCommandLine, FileOptionsReplaceTheSettingsListInTheirOrderMaximisedAndLeaveTheFileAsItWas) {
  SaverSession s(400, 300);
  const std::string a = s.WriteFile("a.txt", Blocks("a", "00FF00", "0000FF"));  // green on red
  const std::string b = s.WriteFile("b.txt", Blocks("b", "FF0000", "00FFFF"));  // blue on yellow
  const std::string c = s.WriteFile("c.txt", Blocks("c", "FFFFFF", "FF00FF"));  // on magenta: never shown
  const std::string settings = "[General]\r\nFilez=" + c + ";\r\nMaximize=False\r\nRandom=True\r\n";
  s.WriteSettings(settings);
  const int width = 200, height = 150;
  Window host = s.Client().CreateHost(width, height, "xscreensaver", 10, 10);
  char id[32];
  std::snprintf(id, sizeof id, "0x%lx", static_cast<unsigned long>(host));
  auto show = s.Start({"--root", "--file", a, "--file", b, "--maximize", "--no-random"},
                      {std::string("XSCREENSAVER_WINDOW=") + id});

  // A, then B, then A again: each fills its background over the host, its ink as tall as the
  // host allows (at its own size the block is some 32 pixels tall).
  bool magenta = false;
  auto waitFor = [&](std::uint32_t background, std::uint32_t ink, Seen& seen) {
    return e2e::WaitUntil(
        e2e::kShowMs,
        [&] {
          seen = Look(s, 10, 10, width, height, background, ink);
          magenta = magenta || seen.magenta;
          return seen.background > 0 && seen.inkBottom >= 0 && seen.inkBottom - seen.inkTop > height / 2;
        },
        20);
  };
  Seen seen;
  ASSERT_TRUE(waitFor(kRed, kGreen, seen)) << "A's picture, maximised, never showed: ink rows " << seen.inkTop << "-"
                                           << seen.inkBottom << "; " << s.ProgramLog();
  ASSERT_TRUE(waitFor(kYellow, kBlue, seen)) << "B's picture did not follow: ink rows " << seen.inkTop << "-"
                                             << seen.inkBottom << "; " << s.ProgramLog();
  EXPECT_GE(seen.inkBottom - seen.inkTop, height * 3 / 4) << "B is not maximised";
  ASSERT_TRUE(waitFor(kRed, kGreen, seen)) << "the list did not wrap to A; " << s.ProgramLog();
  EXPECT_FALSE(magenta) << "the settings' own file was shown";

  show.Signal(SIGTERM);
  EXPECT_TRUE(show.WaitExit(e2e::kExitMs)) << "still running after SIGTERM";
  EXPECT_EQ(ReadAll(s.ConfigDir() + "/Gravnel.ini"), settings) << "the settings file changed";
}

// --window: an ordinary window that a window manager would frame and place; it grabs nothing,
// the pointer passing over it leaves it be, and closing it ends the show. It runs on the display
// that --display names, whatever DISPLAY says.
TEST(E2eCommandLine, WindowIsAnOrdinaryWindowOfItsOwnThatClosingEndsOnTheDisplayNamed) {
  SaverSession s(640, 480);
  e2e::FileOpens ticks(s.WriteRedShow());
  std::vector<std::string> env;
  for (const std::string& e : s.Environment())
    if (e.rfind("DISPLAY=", 0) != 0) env.push_back(e);
  env.push_back("DISPLAY=:65000");
  for (const char* name : {"ASAN_OPTIONS", "LSAN_OPTIONS", "UBSAN_OPTIONS"})
    if (const char* value = std::getenv(name)) env.push_back(std::string(name) + "=" + value);
  const std::string log = s.Home().Path() + "/window.log";
  e2e::ChildProcess show({SaverSession::Binary(), "--window", "--fps", "-display", s.Server().Display()}, env, log);
  auto w = s.WaitForMappedWindowOf(show);
  ASSERT_TRUE(w) << DescribeStatus(show.WaitExit(0)) << "; " << ReadAll(log);
  EXPECT_FALSE(w->overrideRedirect) << "a window manager could not place it";
  EXPECT_EQ(w->title, "Gravnel");
  EXPECT_EQ(w->width, 640 * 60 / 100);
  EXPECT_EQ(w->height, 480 * 60 / 100);

  // The show draws into it.
  long red = 0;
  e2e::WaitUntil(
      e2e::kShowMs,
      [&] {
        const auto pixels = s.Client().Capture(w->x, w->y, w->width, w->height);
        red = std::count(pixels.begin(), pixels.end(), e2e::kRedShowPixel);
        return red > static_cast<long>(pixels.size()) * 9 / 10;
      },
      20);
  EXPECT_GT(red, static_cast<long>(w->width) * w->height * 9 / 10) << ReadAll(log);
  EXPECT_EQ(s.Client().Capture(w->width + 20, w->height + 20, 1, 1)[0], 0u) << "drew outside its window";

  // No grab: another client takes the keyboard and the pointer.
  Display* d = s.Client().Raw();
  EXPECT_EQ(XGrabKeyboard(d, DefaultRootWindow(d), False, GrabModeAsync, GrabModeAsync, CurrentTime), GrabSuccess);
  XUngrabKeyboard(d, CurrentTime);
  EXPECT_EQ(XGrabPointer(d, DefaultRootWindow(d), False, 0, GrabModeAsync, GrabModeAsync, None, None, CurrentTime),
            GrabSuccess);
  XUngrabPointer(d, CurrentTime);
  XSync(d, False);

  s.Xdotool({"mousemove", std::to_string(w->x + 30), std::to_string(w->y + 30)});
  s.Xdotool({"mousemove", std::to_string(w->x + 90), std::to_string(w->y + 70)});
  ASSERT_TRUE(ticks.WaitForMore(5)) << "the show does not tick; " << ReadAll(log);
  ASSERT_TRUE(show.Running()) << "the pointer ended it: " << DescribeStatus(show.WaitExit(0));

  // What a window manager sends when its close button is pressed.
  XEvent ev{};
  ev.xclient.type = ClientMessage;
  ev.xclient.window = w->id;
  ev.xclient.message_type = XInternAtom(d, "WM_PROTOCOLS", False);
  ev.xclient.format = 32;
  ev.xclient.data.l[0] = static_cast<long>(XInternAtom(d, "WM_DELETE_WINDOW", False));
  ev.xclient.data.l[1] = CurrentTime;
  XSendEvent(d, w->id, False, NoEventMask, &ev);
  XSync(d, False);
  const auto status = show.WaitExit(e2e::kExitMs);
  EXPECT_TRUE(status && WIFEXITED(*status) && WEXITSTATUS(*status) == 0) << DescribeStatus(status);
}

}  // namespace
