// The real program showing pictures on a private X server: a picture's colours centred where the
// scale arithmetic puts it, the pictures in their order and round again, and a preview that draws
// only into its host window and ends within two ticks of the host's destruction.
//
// Framework headers first: Xlib's macros (from the harness) would rename their names.
#include "framework/text/FreeTypeTextDriver.h"
#include "saver/MojieScale.h"

#include <gtest/gtest.h>
#include <iconv.h>
#include <sys/wait.h>

#include <algorithm>
#include <fstream>

#include "tests/e2e/support/SaverSession.h"
#include "tests/e2e/support/WaitUntil.h"

namespace {

using e2e::DescribeStatus;
using e2e::SaverSession;

constexpr std::uint32_t kRed = 0xFF0000;    // "BackColor=0000FF": the file's values are 0x00BBGGRR
constexpr std::uint32_t kGreen = 0x00FF00;  // "ForeColor=00FF00"
constexpr std::uint32_t kBlue = 0x0000FF;   // "BackColor=FF0000"

// Our own small drawing of a house, in code page 932 as picture files are.
const std::vector<std::string> kHouse = {"　　　／＼", "　　／　　＼　　☆", "　｜　田　｜", "　｜＿＿＿｜＿＿＿"};

std::string ToCp932(const std::string& utf8) {
  iconv_t cd = iconv_open("CP932", "UTF-8");
  std::string out(utf8.size() * 2 + 4, '\0');
  char* in = const_cast<char*>(utf8.data());
  std::size_t inLeft = utf8.size(), outLeft = out.size();
  char* o = out.data();
  iconv(cd, &in, &inLeft, &o, &outLeft);
  iconv_close(cd);
  out.resize(out.size() - outLeft);
  return out;
}

std::string PictureFile(const std::vector<std::string>& lines) {
  std::string s = "[MojieName=house]\r\n";
  for (const std::string& l : lines) s += ToCp932(l) + "\r\n";
  return s + "[END]\r\n";
}

void WriteFile(const std::string& path, const std::string& bytes) { std::ofstream(path, std::ios::binary) << bytes; }

void WriteSettings(SaverSession& s, const std::string& pictures, const std::vector<std::string>& extra) {
  const std::string file = s.Home().Path() + "/pictures.txt";
  WriteFile(file, pictures);
  std::string ini = "[General]\nFilez=" + file + ";\n";
  for (const std::string& e : extra) ini += e + "\n";
  WriteFile(s.ConfigDir() + "/Gravnel.ini", ini);
}

// What the program printed (a sanitizer's report, a library's complaint), for a failure's message.
std::string ProgramLog(const SaverSession& s) {
  std::ifstream in(s.Home().Path() + "/gravnel.log", std::ios::binary);
  std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  return text.empty() ? std::string("the program printed nothing") : "the program printed:\n" + text;
}

struct Box {
  int left = 1 << 30, top = 1 << 30, right = -1, bottom = -1;
  void Add(int x, int y) {
    left = std::min(left, x), top = std::min(top, y), right = std::max(right, x + 1), bottom = std::max(bottom, y + 1);
  }
};

// A generous limit for what the show does within a few ticks, on a loaded machine under the sanitizers.
constexpr int kShowMs = 10000;

// Waits until the pixel at (x, y) has the colour; false when it has not after timeoutMs.
bool WaitForPixel(SaverSession& s, int x, int y, std::uint32_t colour, int timeoutMs = kShowMs) {
  return e2e::WaitUntil(timeoutMs, [&] { return s.Client().Capture(x, y, 1, 1)[0] == colour; }, 5);
}

// Both ways of presenting: shared memory where the server has it, else XPutImage.
class E2eShowPresenting : public ::testing::TestWithParam<std::vector<std::string>> {};

TEST_P(E2eShowPresenting, PictureColoursCentredWhereTheArithmeticSays) {
  SaverSession s(640, 480, GetParam());
  int opcode, event, error;
  ASSERT_EQ(XQueryExtension(s.Client().Raw(), "MIT-SHM", &opcode, &event, &error) != 0, GetParam().empty())
      << "the server does not present the way this case means to test";
  WriteSettings(s, "ForeColor=00FF00\r\nBackColor=0000FF\r\n" + PictureFile(kHouse), {"Zooming=False"});
  auto saver = s.Start({"/S"});
  ASSERT_TRUE(s.WaitForMappedWindowOf(saver)) << DescribeStatus(saver.WaitExit(0));
  ASSERT_TRUE(WaitForPixel(s, 0, 0, kRed)) << "the picture's background never showed";
  // Xlib sends a large XPutImage as bands of at most 256 KB, top first: the last band's corner
  // tells that the whole first frame has arrived.
  ASSERT_TRUE(WaitForPixel(s, 639, 479, kRed)) << "the first frame never arrived whole";

  // The same engine measures and draws the lines, so the test knows the bitmap and its ink.
  fw::FreeTypeTextDriver engine;
  fw::LogicalFont font;
  font.faceName = "\x82\x6c\x82\x72\x20\x82\x6f\x83\x53\x83\x56\x83\x62\x83\x4e";
  font.pixelHeight = 16;
  int width = 0, lineHeight = 0;
  for (const std::string& l : kHouse) {
    const SIZE e = engine.MeasureText(font, ToCp932(l));
    width = std::max<int>(width, e.cx);
    lineHeight = std::max<int>(lineHeight, e.cy);
  }
  const int height = lineHeight * static_cast<int>(kHouse.size());
  std::vector<std::uint32_t> bitmap(static_cast<std::size_t>(width) * height, kRed);  // filled first, as the show does
  fw::Surface surface{bitmap.data(), width, height, width};
  for (std::size_t i = 0; i < kHouse.size(); ++i)
    engine.DrawLine(surface, RECT{0, 0, width, height}, 0, static_cast<int>(i) * lineHeight, font, ToCp932(kHouse[i]),
                    RGB(0, 255, 0), RGB(255, 0, 0), true, -1);
  Box ink;
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x)
      if (bitmap[static_cast<std::size_t>(y) * width + x] == kGreen) ink.Add(x, y);
  ASSERT_GT(ink.right, 0);

  const MojiePlacement p = PlaceMojie(MojieScaleRules{TRUE, FALSE, 100, TRUE, FALSE}, 1.0f, width, height, 0, 0, 640, 480);
  ASSERT_EQ(p.width, width);  // copied at its own size
  ASSERT_EQ(p.x, (640 - width) / 2);

  const auto screen = s.Client().Capture(0, 0, 640, 480);
  Box seen;
  int other = 0;
  for (int y = 0; y < 480; ++y)
    for (int x = 0; x < 640; ++x) {
      const std::uint32_t px = screen[static_cast<std::size_t>(y) * 640 + x];
      if (px == kGreen) seen.Add(x, y);
      else if (px != kRed && ++other <= 5) ADD_FAILURE() << "pixel " << x << "," << y << " is " << std::hex << px;
    }
  EXPECT_EQ(other, 0) << "pixels neither background nor text colour";
  EXPECT_EQ(seen.left, p.x + ink.left);
  EXPECT_EQ(seen.top, p.y + ink.top);
  EXPECT_EQ(seen.right, p.x + ink.right);
  EXPECT_EQ(seen.bottom, p.y + ink.bottom);
  // And the same ink pixel for pixel.
  int differ = 0;
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x)
      if (screen[static_cast<std::size_t>(p.y + y) * 640 + p.x + x] != bitmap[static_cast<std::size_t>(y) * width + x])
        ++differ;
  EXPECT_EQ(differ, 0);
}

INSTANTIATE_TEST_SUITE_P(SharedMemoryAndPlain, E2eShowPresenting,
                         ::testing::Values(std::vector<std::string>{},
                                           std::vector<std::string>{"-extension", "MIT-SHM"}));

// The background colours the pixel at (x, y) shows, each once as it comes, until `count` have come
// (the window's black before the first picture is not one of them).
std::vector<std::uint32_t> ColoursSeen(SaverSession& s, int x, int y, std::size_t count, int timeoutMs) {
  std::vector<std::uint32_t> seen;
  e2e::WaitUntil(
      timeoutMs,
      [&] {
        const std::uint32_t px = s.Client().Capture(x, y, 1, 1)[0];
        if (px != 0 && (seen.empty() || seen.back() != px)) seen.push_back(px);
        return seen.size() >= count;
      },
      5);
  return seen;
}

// How many ticks a picture stays is the unit tests' business (they count them exactly); here the
// real timers and files bring the pictures in their order, and the first again when the show
// comes round to the file once more. Each stays six ticks, long enough for every one to be seen.
TEST(E2eShow, PicturesFollowInTheirOrderAndComeRound) {
  SaverSession s(320, 240);
  WriteSettings(s,
                "Time=5\r\nBackColor=0000FF\r\n" + PictureFile(kHouse) + "BackColor=FF0000\r\n" + PictureFile(kHouse) +
                    "BackColor=00FF00\r\n" + PictureFile(kHouse),
                {});
  auto saver = s.Start({"/S"});
  const std::vector<std::uint32_t> want{kRed, kBlue, kGreen, kRed, kBlue};
  const std::vector<std::uint32_t> seen = ColoursSeen(s, 0, 0, want.size(), 6 * kShowMs);
  EXPECT_EQ(seen, want) << "background colours in the order they came; " << DescribeStatus(saver.WaitExit(0));
  EXPECT_TRUE(saver.Running()) << DescribeStatus(saver.WaitExit(0));
}

class E2ePreviewShow : public ::testing::TestWithParam<bool> {};

// The host at (10, 10) shows the picture; nothing else on the screen changes; once the host is
// destroyed the show ends within two ticks, also when its files hold no picture at all and it
// therefore never draws. Its one file is read again on every tick (no picture, or one of Time=0),
// so the file's opens count the ticks.
TEST_P(E2ePreviewShow, DrawsOnlyIntoTheHostAndEndsWhenItGoes) {
  const bool pictures = GetParam();
  SaverSession s(400, 300);
  WriteSettings(s, pictures ? "Time=0\r\nBackColor=0000FF\r\n" + PictureFile(kHouse) : std::string("no picture here\r\n"),
                {});
  e2e::FileOpens ticks(s.Home().Path() + "/pictures.txt");
  Window host = s.Client().CreateHost(200, 150, "Display settings");
  auto preview = s.Start({"/P", std::to_string(host)});
  ASSERT_TRUE(s.WaitForWindowTitled(preview, "GravnelPreview")) << DescribeStatus(preview.WaitExit(0)) << "; "
                                                                 << ProgramLog(s);
  if (pictures) {
    ASSERT_TRUE(WaitForPixel(s, 10, 10, kRed)) << "the host never showed the picture";
    const auto screen = s.Client().Capture(0, 0, 400, 300);
    int inside = 0, outsideChanged = 0;
    for (int y = 0; y < 300; ++y)
      for (int x = 0; x < 400; ++x) {
        const bool in = x >= 10 && x < 210 && y >= 10 && y < 160;
        const std::uint32_t px = screen[static_cast<std::size_t>(y) * 400 + x];
        if (in && px == kRed) ++inside;
        if (!in && px == kRed) ++outsideChanged;
      }
    EXPECT_GT(inside, 200 * 150 / 2);
    EXPECT_EQ(outsideChanged, 0);
  } else {
    ASSERT_TRUE(ticks.WaitForMore(4)) << "the show does not tick; " << ProgramLog(s);
    EXPECT_EQ(s.Client().Capture(10, 10, 1, 1)[0], 0xFFFFFFu) << "drew without a picture; " << ProgramLog(s);
  }
  ASSERT_TRUE(preview.Running()) << DescribeStatus(preview.WaitExit(0)) << "; " << ProgramLog(s);
  ASSERT_TRUE(ticks.WaitForMore(1)) << "the show does not tick; " << ProgramLog(s);
  const long pid = preview.Pid();
  const int ticksBefore = ticks.Count();
  s.Client().DestroyHost(host);
  // The show ends when its own window goes; what the process does after that (library
  // finalisers, a sanitizer's leak scan) takes what a loaded machine gives it.
  const bool closed = s.Client().WaitForNoWindow([pid](const e2e::WindowInfo& w) { return w.pid == pid; }, kShowMs);
  const int ticksAfter = ticks.Count() - ticksBefore;
  const auto status = preview.WaitExit(2 * kShowMs);
  ASSERT_TRUE(closed) << "its window stayed after the host window was destroyed; " << ProgramLog(s);
  ASSERT_TRUE(status) << "still running after the host window was destroyed; " << ProgramLog(s);
  EXPECT_TRUE(WIFEXITED(*status) && WEXITSTATUS(*status) == 0) << DescribeStatus(status) << "; " << ProgramLog(s);
  // A tick that had asked for the host before it went may still read the file; the next ends the show.
  EXPECT_LE(ticksAfter, 2) << "the show went on for " << ticksAfter << " ticks after its host went";
}

INSTANTIATE_TEST_SUITE_P(WithAndWithoutPictures, E2ePreviewShow, ::testing::Values(false, true));

}  // namespace
