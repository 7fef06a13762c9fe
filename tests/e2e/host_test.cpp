// The real program as a Linux screen-saver host runs it: --window-id into a host window of the
// test's own (the settings program's preview), --root into the window XSCREENSAVER_WINDOW names
// (one instance per monitor), SIGTERM, and --help, --version and errors without any display.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>

#include <cstdio>
#include <fstream>
#include <functional>

#include "tests/e2e/support/SaverSession.h"
#include "tests/e2e/support/WaitUntil.h"

namespace {

using e2e::DescribeStatus;
using e2e::SaverSession;

constexpr std::uint32_t kWhite = 0xFFFFFF;  // the host windows' own background

// The same id can go out in two spellings: a window 4194305 is "0x400001" here and plain decimal
// from std::to_string. The tests use both, as the program has to read both.
std::string Hex(Window w) {
  char text[32];
  std::snprintf(text, sizeof text, "0x%lx", static_cast<unsigned long>(w));
  return text;
}

struct Area {
  int x, y, width, height;
  // The right and bottom edges are outside: {10, 10, 200, 150} holds x from 10 to 209 and y from
  // 10 to 159.
  bool Holds(int px, int py) const { return px >= x && px < x + width && py >= y && py < y + height; }
};

// Red pixels inside each area and outside all of them, on the whole screen.
struct RedCount {
  // One count for each area, in the order the areas were given.
  std::vector<int> inside;
  int outside = 0;
};

// Works on a single capture of the whole screen, so the counts inside and outside belong to the
// same moment.
RedCount CountRed(SaverSession& s, const std::vector<Area>& areas) {
  const int w = s.Server().Width(), h = s.Server().Height();
  const auto screen = s.Client().Capture(0, 0, w, h);
  RedCount c;
  c.inside.assign(areas.size(), 0);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      // The capture is one row after another: on a screen 400 wide, the pixel (10, 10) is at index
      // 4010.
      if (screen[static_cast<std::size_t>(y) * w + x] != e2e::kRedShowPixel) continue;
      bool in = false;
      for (std::size_t i = 0; i < areas.size(); ++i)
        if (areas[i].Holds(x, y)) ++c.inside[i], in = true;
      if (!in) ++c.outside;
    }
  return c;
}

// Waits until every area is mostly red; the last count.
RedCount WaitForRedIn(SaverSession& s, const std::vector<Area>& areas) {
  RedCount c;
  // The wait's own result is dropped. After a timeout the last count goes back, and the caller's
  // check on it fails with a message that fits the test.
  e2e::WaitUntil(e2e::kShowMs, [&] {
    c = CountRed(s, areas);
    bool all = true;
    // More than half is enough: a 200 by 150 host needs over 15,000 red pixels.
    for (std::size_t i = 0; i < areas.size(); ++i) all = all && c.inside[i] > areas[i].width * areas[i].height / 2;
    return all;
  });
  return c;
}

// An empty status, from a program still running, matches no code, and neither does death by a
// signal: WEXITSTATUS means something only after a normal exit.
bool ExitedWith(const std::optional<int>& status, int code) {
  return status && WIFEXITED(*status) && WEXITSTATUS(*status) == code;
}

// --- the settings program's preview: --window-id

struct WindowIdCase {
  // Becomes the last part of the test's name, where GoogleTest takes only letters, digits and
  // underscores.
  const char* name;
  // A function rather than a list, because the host's id is known only once the test has created
  // the window.
  std::function<std::vector<std::string>(Window host)> args;
  // What XSCREENSAVER_WINDOW holds beside it (the settings program sets it too); --window-id wins.
  bool alsoVariable;
};
// GoogleTest finds this by its name and prints the case with it; otherwise it would dump the
// struct's bytes.
void PrintTo(const WindowIdCase& c, std::ostream* os) { *os << c.name; }

class E2eWindowId : public ::testing::TestWithParam<WindowIdCase> {};

// Starts an ordinary /P preview in a second host, then the preview under test. The first must end
// by itself, the picture must appear in the first host alone, and SIGTERM must end what is left.
TEST_P(E2eWindowId, DrawsOnlyIntoTheHostAndClosesAnEarlierPreview) {
  SaverSession s(400, 300);
  e2e::FileOpens ticks(s.WriteRedShow());
  Window host = s.Client().CreateHost(200, 150, "the settings program's preview", 10, 10);
  Window other = s.Client().CreateHost(100, 80, "another host", 250, 180);
  // The wait below matters: the new preview can only close an earlier one whose titled window
  // already exists.
  auto earlier = s.Start({"/P", std::to_string(other)});
  ASSERT_TRUE(s.WaitForWindowTitled(earlier, "GravnelPreview")) << s.ProgramLog();

  std::vector<std::string> env;
  // The variable names the wrong window on purpose. If it won over --window-id, the picture would
  // appear in the other host, where a pixel is checked below.
  if (GetParam().alsoVariable) env.push_back("XSCREENSAVER_WINDOW=" + Hex(other));
  auto preview = s.Start(GetParam().args(host), env);
  // Nothing here signals the earlier preview, so its exit with code 0 can only come from the new
  // one's start.
  const auto earlierStatus = earlier.WaitExit(e2e::kExitMs);
  EXPECT_TRUE(ExitedWith(earlierStatus, 0)) << "the earlier preview: " << DescribeStatus(earlierStatus);
  // What the earlier preview drew into its own host stays there; the new one must add nothing.
  XClearWindow(s.Client().Raw(), other);
  // Waits until the server has carried out the clearing, so that no later capture shows the old
  // red.
  XSync(s.Client().Raw(), False);
  auto own = s.WaitForWindowTitled(preview, "GravnelPreview");
  ASSERT_TRUE(own) << DescribeStatus(preview.WaitExit(0)) << "; " << s.ProgramLog();
  EXPECT_FALSE(own->mapped);

  const RedCount red = WaitForRedIn(s, {{10, 10, 200, 150}});
  EXPECT_GT(red.inside[0], 200 * 150 / 2) << "the host never showed the picture; " << s.ProgramLog();
  // Several ticks pass before the screen is captured again below, so drawing outside the host
  // would also be caught if it came after the first picture.
  ASSERT_TRUE(ticks.WaitForMore(3)) << "the show does not tick; " << s.ProgramLog();
  EXPECT_EQ(CountRed(s, {{10, 10, 200, 150}}).outside, 0) << "drew outside its host";
  // The other host covers x from 250 to 349 and y from 180 to 259, so this point lies ten pixels
  // inside its corner.
  EXPECT_EQ(s.Client().Capture(260, 190, 1, 1)[0], kWhite) << "drew into the window of the variable";
  for (const e2e::WindowInfo& w : s.Client().WindowsOf(preview.Pid())) EXPECT_FALSE(w.mapped);
  EXPECT_EQ(s.Client().CloseRequestsReceived(), 0) << "a host window was asked to close";

  preview.Signal(SIGTERM);
  const auto status = preview.WaitExit(e2e::kExitMs);
  EXPECT_TRUE(e2e::DiedOfSigterm(status)) << DescribeStatus(status) << "; " << s.ProgramLog();
}

INSTANTIATE_TEST_SUITE_P(
    Forms, E2eWindowId,
    ::testing::Values(
        WindowIdCase{"HexLong", [](Window h) { return std::vector<std::string>{"--window-id", Hex(h)}; }, false},
        WindowIdCase{"DecimalSingleDash",
                     [](Window h) { return std::vector<std::string>{"-window-id", std::to_string(h)}; }, false},
        // The settings program's order: its programs line (--root), then the preview's window.
        WindowIdCase{"AfterRootWithTheVariable",
                     [](Window h) { return std::vector<std::string>{"--root", "--window-id", Hex(h)}; }, true}),
    [](const auto& info) { return std::string(info.param.name); });

// --- the host's show: --root with XSCREENSAVER_WINDOW, one instance per monitor

class E2eRoot : public ::testing::TestWithParam<bool> {};  // the variable in hex, or decimal

// Runs two instances side by side, each with its own window in the variable. Unlike previews, they
// must leave each other running; then each is ended in a different way.
TEST_P(E2eRoot, EachInstanceDrawsIntoItsWindowAndNoneClosesAnother) {
  const bool hex = GetParam();
  SaverSession s(400, 300);
  e2e::FileOpens ticks(s.WriteRedShow());
  // The two share the rows 100 to 129 but no column, so no pixel counts for both.
  const Area leftArea{10, 10, 150, 120}, rightArea{200, 100, 180, 150};
  Window left = s.Client().CreateHost(leftArea.width, leftArea.height, "xscreensaver 1", leftArea.x, leftArea.y);
  Window right = s.Client().CreateHost(rightArea.width, rightArea.height, "xscreensaver 2", rightArea.x, rightArea.y);
  auto text = [hex](Window w) { return hex ? Hex(w) : std::to_string(w); };
  auto first = s.Start({"--root"}, {"XSCREENSAVER_WINDOW=" + text(left)});
  // The first show has to be on the screen before the second starts, or the check that it survives
  // the second would say little.
  ASSERT_TRUE(WaitForRedIn(s, {leftArea}).inside[0] > leftArea.width * leftArea.height / 2)
      << DescribeStatus(first.WaitExit(0)) << "; " << s.ProgramLog();
  // The single dash here and the double one above cover both spellings of the option.
  auto second = s.Start({"-root"}, {"XSCREENSAVER_WINDOW=" + text(right)});

  const RedCount red = WaitForRedIn(s, {leftArea, rightArea});
  EXPECT_GT(red.inside[1], rightArea.width * rightArea.height / 2) << s.ProgramLog();
  // Twice the 3 of the preview's test, as two programs now show the same file.
  ASSERT_TRUE(ticks.WaitForMore(6)) << "the shows do not tick; " << s.ProgramLog();
  EXPECT_TRUE(first.Running()) << "the second instance ended the first: " << DescribeStatus(first.WaitExit(0));
  EXPECT_TRUE(second.Running()) << DescribeStatus(second.WaitExit(0)) << "; " << s.ProgramLog();
  EXPECT_EQ(CountRed(s, {leftArea, rightArea}).outside, 0) << "drew outside the host windows";
  for (const auto* p : {&first, &second})
    for (const e2e::WindowInfo& w : s.Client().WindowsOf(p->Pid())) {
      EXPECT_FALSE(w.mapped) << "mapped a window of its own";
      EXPECT_EQ(w.title, "") << "a later preview would close it by its title";
    }
  EXPECT_FALSE(s.Client().CursorIsBlank()) << "grabbed or hid the cursor: the host does that";

  // The host stops a hack with SIGTERM; a hack whose window goes ends by itself.
  first.Signal(SIGTERM);
  const auto firstStatus = first.WaitExit(e2e::kExitMs);
  EXPECT_TRUE(e2e::DiedOfSigterm(firstStatus)) << DescribeStatus(firstStatus) << "; " << s.ProgramLog();
  ASSERT_TRUE(second.Running()) << DescribeStatus(second.WaitExit(0));
  // Sent only after the first has ended and the second was seen running, so the exit with code 0
  // below comes from the loss of the window and not from the other's end.
  s.Client().DestroyHost(right);
  const auto secondStatus = second.WaitExit(e2e::kExitMs);
  EXPECT_TRUE(ExitedWith(secondStatus, 0)) << DescribeStatus(secondStatus) << "; " << s.ProgramLog();
}

INSTANTIATE_TEST_SUITE_P(Variable, E2eRoot, ::testing::Values(true, false),
                         [](const auto& info) { return std::string(info.param ? "Hex" : "Decimal"); });

TEST(E2eRootAlone, WithoutTheVariableRunsFullScreenAsSlashS) {
  SaverSession s(320, 240);
  auto saver = s.Start({"--root"});
  auto w = s.WaitForMappedWindowOf(saver);
  ASSERT_TRUE(w) << DescribeStatus(saver.WaitExit(0)) << "; " << s.ProgramLog();
  EXPECT_EQ(w->width, 320);
  EXPECT_EQ(w->height, 240);
  // A key press ends the show as it does for /S, with a normal exit and not a signal.
  s.Xdotool({"key", "a"});
  const auto status = saver.WaitExit(e2e::kExitMs);
  EXPECT_TRUE(ExitedWith(status, 0)) << DescribeStatus(status);
}

// --- what needs no display

struct NoDisplayCase {
  const char* name;
  std::vector<std::string> args;
  std::vector<std::string> env;
  int exitCode;
  std::function<void(const std::string& output)> check;
};
void PrintTo(const NoDisplayCase& c, std::ostream* os) { *os << c.name; }

class E2eNoDisplay : public ::testing::TestWithParam<NoDisplayCase> {};

// Reads the bytes unchanged; a file that cannot be opened gives an empty string.
std::string ReadAll(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

TEST_P(E2eNoDisplay, AnswersWithoutConnecting) {
  // No DISPLAY at all, and one that names a server that does not exist: either way the answer
  // comes without a connection (and without GTK, which would complain on the output).
  for (const char* display : {"", "DISPLAY=:65000"}) {
    // New for each display, so the log read below holds the output of this run alone.
    e2e::TempDir home;
    // Built from nothing instead of taken from a session, whose environment names a working
    // display.
    std::vector<std::string> env{"HOME=" + home.Path(), "PATH=/usr/local/bin:/usr/bin:/bin"};
    // The empty entry leaves DISPLAY out altogether; it does not set it to an empty value.
    if (*display) env.push_back(display);
    for (const char* name : {"ASAN_OPTIONS", "LSAN_OPTIONS", "UBSAN_OPTIONS"})
      if (const char* value = std::getenv(name)) env.push_back(std::string(name) + "=" + value);
    env.insert(env.end(), GetParam().env.begin(), GetParam().env.end());
    std::vector<std::string> argv{SaverSession::Binary()};
    argv.insert(argv.end(), GetParam().args.begin(), GetParam().args.end());
    const std::string log = home.Path() + "/out.log";
    e2e::ChildProcess p(argv, env, log);
    const auto status = p.WaitExit(e2e::kExitMs);
    ASSERT_TRUE(status) << "still running";
    EXPECT_TRUE(ExitedWith(status, GetParam().exitCode)) << display << ": " << DescribeStatus(status);
    GetParam().check(ReadAll(log));
  }
}

INSTANTIATE_TEST_SUITE_P(
    Forms, E2eNoDisplay,
    ::testing::Values(
        NoDisplayCase{"Help", {"--help"}, {}, 0,
                      [](const std::string& out) {
                        // Looking backwards from position 0 can only match at the very start, so
                        // any complaint printed before the usage text fails the check.
                        EXPECT_EQ(out.rfind("Usage: gravnel", 0), 0u) << out;
                        EXPECT_NE(out.find("man 6 gravnel"), std::string::npos) << out;
                        EXPECT_NE(out.find("--window-id"), std::string::npos) << out;
                      }},
        NoDisplayCase{"HelpShort", {"-h"}, {}, 0,
                      [](const std::string& out) { EXPECT_EQ(out.rfind("Usage: gravnel", 0), 0u) << out; }},
        NoDisplayCase{"Version", {"--version"}, {}, 0,
                      [](const std::string& out) { EXPECT_EQ(out, "gravnel 0.9.0\n"); }},
        NoDisplayCase{"MalformedVariable", {"--root"}, {"XSCREENSAVER_WINDOW=0x60000z"}, 2,
                      [](const std::string& out) {
                        // The id is good up to its last character: a parser that stopped at the
                        // "z" would take it for 0x60000.
                        EXPECT_EQ(out.rfind("gravnel: XSCREENSAVER_WINDOW \"0x60000z\" is not a window id", 0), 0u)
                            << out;
                        // One line end means the error is the whole output, with no usage text or
                        // library message after it.
                        EXPECT_EQ(std::count(out.begin(), out.end(), '\n'), 1) << out;
                      }},
        NoDisplayCase{"WindowIdBeyond32Bits", {"--window-id", "0x1000000000"}, {}, 2,
                      [](const std::string& out) {
                        // The value is 2 to the power of 36, and X ids have 32 bits. Cut to its
                        // low 32 bits it would be 0, so it has to be refused before any such cut.
                        EXPECT_EQ(out.rfind("gravnel: --window-id \"0x1000000000\" is not a window id", 0), 0u)
                            << out;
                      }}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
