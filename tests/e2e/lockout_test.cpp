// The show always lets the user back in: whatever its standard descriptors are, however slow its
// pictures, a key ends it and SIGTERM ends it; and a screen it cannot draw on is said, not hidden.
#include <gtest/gtest.h>
#include <X11/Xlib.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>

#include "tests/e2e/support/SaverSession.h"
#include "tests/e2e/support/WaitUntil.h"

namespace {

using e2e::DescribeStatus;
using e2e::SaverSession;
using e2e::StandardDescriptors;
using Clock = std::chrono::steady_clock;

long long MsSince(Clock::time_point start) {
  return std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - start).count();
}

// Another client can take the keyboard and the pointer: the show left no grab behind.
bool InputIsFree(e2e::XClient& client) {
  Display* d = client.Raw();
  const Window root = DefaultRootWindow(d);
  const bool keyboard = XGrabKeyboard(d, root, False, GrabModeAsync, GrabModeAsync, CurrentTime) == GrabSuccess;
  const bool pointer = XGrabPointer(d, root, False, ButtonPressMask, GrabModeAsync, GrabModeAsync, None, None,
                                    CurrentTime) == GrabSuccess;
  XUngrabKeyboard(d, CurrentTime);
  XUngrabPointer(d, CurrentTime);
  XSync(d, False);
  return keyboard && pointer;
}

// CPU time the process has used, in clock ticks (utime + stime of /proc/PID/stat).
long CpuTicks(pid_t pid) {
  std::ifstream in("/proc/" + std::to_string(pid) + "/stat");
  std::string stat((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  const auto close = stat.rfind(')');
  if (close == std::string::npos) return -1;
  std::istringstream fields(stat.substr(close + 2));
  std::string f;
  long utime = 0, stime = 0;
  for (int field = 3; field <= 15 && fields >> f; ++field) {
    if (field == 14) utime = std::stol(f);
    if (field == 15) stime = std::stol(f);
  }
  return utime + stime;
}

// --- standard descriptors

// A descriptor whose buffer is full: a write to it would wait for a reader that never comes.
void Fill(int fd) {
  fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) | O_NONBLOCK);
  const std::string block(4096, 'x');
  while (write(fd, block.data(), block.size()) > 0) {
  }
  fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) & ~O_NONBLOCK);
}

// What the show's standard error (or all three) is; the descriptors it holds for the case.
struct Descriptors {
  int keep[2] = {-1, -1};
  StandardDescriptors stdio;
  ~Descriptors() {
    for (int fd : keep)
      if (fd >= 0) close(fd);
  }
};

enum class Stdio { AllClosed, ErrorClosed, ErrorAFullPipe, ErrorAFullSocket, ErrorAPipeWithoutReader };

void Prepare(Stdio kind, Descriptors& d) {
  constexpr int kClosed = StandardDescriptors::kClosed;
  switch (kind) {
    case Stdio::AllClosed: d.stdio = {kClosed, kClosed, kClosed}; return;
    case Stdio::ErrorClosed: d.stdio.err = kClosed; return;
    case Stdio::ErrorAFullPipe:
      ASSERT_EQ(pipe2(d.keep, O_CLOEXEC), 0);
      Fill(d.keep[1]);
      d.stdio.err = d.keep[1];
      return;
    case Stdio::ErrorAFullSocket:
      ASSERT_EQ(socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, d.keep), 0);
      Fill(d.keep[1]);
      d.stdio.err = d.keep[1];
      return;
    case Stdio::ErrorAPipeWithoutReader:
      ASSERT_EQ(pipe2(d.keep, O_CLOEXEC), 0);
      close(d.keep[0]);
      d.keep[0] = -1;
      d.stdio.err = d.keep[1];
      return;
  }
}

struct DescriptorCase {
  const char* name;
  Stdio stdio;
  bool bySigterm;  // else a key press ends it
};
void PrintTo(const DescriptorCase& c, std::ostream* os) { *os << c.name; }

class E2eDescriptors : public ::testing::TestWithParam<DescriptorCase> {};

// The first file holds nothing, so the show writes its line about it before it draws the red
// picture of the second: by then the line went wherever standard error leads, or nowhere.
TEST_P(E2eDescriptors, TheShowDrawsAndEndsWhateverItsStandardErrorIs) {
  const DescriptorCase& c = GetParam();
  SaverSession s(320, 240);
  const std::string empty = s.WriteFile("empty.txt", "");
  const std::string red = s.WriteFile("red.txt", "Time=0\r\nBackColor=0000FF\r\n[MojieName=red]\r\n#\r\n[END]\r\n");
  s.WriteSettings("[General]\r\nFilez=" + empty + ";" + red + ";\r\n");
  Descriptors d;
  Prepare(c.stdio, d);
  if (HasFatalFailure()) return;
  auto saver = s.Start({"/S"}, {}, d.stdio);
  ASSERT_TRUE(e2e::WaitUntil(e2e::kShowMs, [&] { return s.Client().Capture(160, 120, 1, 1)[0] == e2e::kRedShowPixel; }))
      << "the picture never showed; " << DescribeStatus(saver.WaitExit(0));
  const auto sent = Clock::now();
  if (c.bySigterm) saver.Signal(SIGTERM);
  else ASSERT_EQ(s.Xdotool({"key", "a"}), 0);
  const auto status = saver.WaitExit(e2e::kExitMs);
  const long long ms = MsSince(sent);
  if (c.bySigterm) EXPECT_TRUE(e2e::DiedOfSigterm(status)) << DescribeStatus(status);
  else EXPECT_TRUE(status && WIFEXITED(*status) && WEXITSTATUS(*status) == 0) << DescribeStatus(status);
  EXPECT_TRUE(InputIsFree(s.Client())) << "the keyboard or the pointer is still grabbed";
  RecordProperty("end_ms", static_cast<int>(ms));
  std::printf("%s: ended %lld ms after the %s\n", c.name, ms, c.bySigterm ? "signal" : "key");
}

INSTANTIATE_TEST_SUITE_P(
    Standard, E2eDescriptors,
    ::testing::Values(DescriptorCase{"AllClosedKey", Stdio::AllClosed, false},
                      DescriptorCase{"AllClosedSigterm", Stdio::AllClosed, true},
                      DescriptorCase{"ErrorClosedKey", Stdio::ErrorClosed, false},
                      DescriptorCase{"ErrorClosedSigterm", Stdio::ErrorClosed, true},
                      DescriptorCase{"ErrorAFullPipeKey", Stdio::ErrorAFullPipe, false},
                      DescriptorCase{"ErrorAFullPipeSigterm", Stdio::ErrorAFullPipe, true},
                      DescriptorCase{"ErrorAFullSocketKey", Stdio::ErrorAFullSocket, false},
                      DescriptorCase{"ErrorAFullSocketSigterm", Stdio::ErrorAFullSocket, true},
                      DescriptorCase{"ErrorAPipeWithoutReaderKey", Stdio::ErrorAPipeWithoutReader, false},
                      DescriptorCase{"ErrorAPipeWithoutReaderSigterm", Stdio::ErrorAPipeWithoutReader, true}),
    [](const auto& info) { return std::string(info.param.name); });

// With no font at all the show says so on its first picture, while it draws: standard error
// full must not stop it there.
TEST(E2eFontLine, NoFontAndAFullStandardErrorTheShowStillDrawsAndEndsOnAKey) {
  SaverSession s(320, 240);
  s.WriteRedShow();
  const std::string fonts = s.WriteFile("no-fonts.conf", "<?xml version=\"1.0\"?>\n<fontconfig></fontconfig>\n");
  Descriptors d;
  Prepare(Stdio::ErrorAFullPipe, d);
  if (HasFatalFailure()) return;
  auto saver = s.Start({"/S"}, {"FONTCONFIG_FILE=" + fonts}, d.stdio);
  ASSERT_TRUE(e2e::WaitUntil(e2e::kShowMs, [&] { return s.Client().Capture(160, 120, 1, 1)[0] == e2e::kRedShowPixel; }))
      << "the picture never showed; " << DescribeStatus(saver.WaitExit(0));
  ASSERT_EQ(s.Xdotool({"key", "a"}), 0);
  const auto status = saver.WaitExit(e2e::kExitMs);
  EXPECT_TRUE(status && WIFEXITED(*status) && WEXITSTATUS(*status) == 0) << DescribeStatus(status);
}

// --- pictures slower than the timer

// "＃" in code page 932, a full-width character.
const std::string kWide = "\x81\x94";

std::string Picture(const std::string& name, int columns, int rows) {
  std::string line;
  for (int i = 0; i < columns; ++i) line += kWide;
  std::string text = "[MojieName=" + name + "]\r\n";
  for (int i = 0; i < rows; ++i) text += line + "\r\n";
  return text + "[END]\r\n";
}

struct SlowCase {
  const char* name;
  std::string (*file)();
};
void PrintTo(const SlowCase& c, std::ostream* os) { *os << c.name; }

class E2eSlowShow : public ::testing::TestWithParam<SlowCase> {};

// The show is given time to be deep in its drawing (a second of CPU), then a key must end it.
TEST_P(E2eSlowShow, AKeyEndsItWhileItDraws) {
  SaverSession s(640, 480);
  const std::string file = s.WriteFile("slow.txt", GetParam().file());
  s.WriteSettings("[General]\r\nFilez=" + file + ";\r\n");
  auto saver = s.Start({"/S"});
  ASSERT_TRUE(s.WaitForMappedWindowOf(saver));
  const long tick = sysconf(_SC_CLK_TCK);
  ASSERT_TRUE(e2e::WaitUntil(60000, [&] { return CpuTicks(saver.Pid()) >= tick; }))
      << "the show never got busy; " << DescribeStatus(saver.WaitExit(0));
  const auto sent = Clock::now();
  ASSERT_EQ(s.Xdotool({"key", "a"}), 0);
  const auto status = saver.WaitExit(e2e::kExitMs);
  const long long ms = MsSince(sent);
  EXPECT_TRUE(status && WIFEXITED(*status) && WEXITSTATUS(*status) == 0)
      << DescribeStatus(status) << " " << ms << " ms after the key";
  RecordProperty("key_to_exit_ms", static_cast<int>(ms));
  std::printf("%s: ended %lld ms after the key\n", GetParam().name, ms);
}

INSTANTIATE_TEST_SUITE_P(
    Pictures, E2eSlowShow,
    ::testing::Values(
        // 8000 x 8000 pixels, drawn again on every tick
        SlowCase{"HugePictureEveryTick", [] { return "Time=0\r\n" + Picture("wall", 500, 500); }},
        // a new picture of 7680 x 7680 pixels on every tick, and the file read again after the last
        SlowCase{"ANewLargePictureEveryTick",
                 [] {
                   std::string text = "Time=0\r\n";
                   for (int i = 0; i < 8; ++i) text += Picture("p" + std::to_string(i), 480, 480);
                   return text;
                 }}),
    [](const auto& info) { return std::string(info.param.name); });

// --- screens

TEST(E2eScreens, AColourMappedScreenIsSaidAndEndsWithStatusOne) {
  SaverSession s(320, 240, {"-screen", "0", "320x240x8"});  // the later screen option wins
  s.WriteRedShow();
  auto saver = s.Start({"/S"});
  const auto status = saver.WaitExit(e2e::kExitMs);
  EXPECT_TRUE(status && WIFEXITED(*status) && WEXITSTATUS(*status) == 1) << DescribeStatus(status);
  EXPECT_NE(s.ProgramLog().find("not TrueColor"), std::string::npos) << s.ProgramLog();
}

// Under the sanitizers a leak at exit turns the status non-zero.
TEST(E2eScreens, AServerWithoutRandrShowsAndEndsCleanly) {
  SaverSession s(320, 240, {"-extension", "RANDR"});
  s.WriteRedShow();
  auto saver = s.Start({"/S"});
  ASSERT_TRUE(e2e::WaitUntil(e2e::kShowMs, [&] { return s.Client().Capture(160, 120, 1, 1)[0] == e2e::kRedShowPixel; }))
      << "the picture never showed; " << DescribeStatus(saver.WaitExit(0)) << "; " << s.ProgramLog();
  ASSERT_EQ(s.Xdotool({"key", "a"}), 0);
  const auto status = saver.WaitExit(e2e::kExitMs);
  EXPECT_TRUE(status && WIFEXITED(*status) && WEXITSTATUS(*status) == 0) << DescribeStatus(status) << "; "
                                                                        << s.ProgramLog();
}

}  // namespace
