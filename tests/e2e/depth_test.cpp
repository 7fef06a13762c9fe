// The show on a display whose pixels are not 8-bit RGB (a 16-bit 5-6-5 screen, as VNC servers and
// small boards run): the picture appears in that format instead of the saver ending at its first
// drawing.
#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "tests/e2e/support/SaverSession.h"

namespace {

using e2e::DescribeStatus;
using e2e::SaverSession;

TEST(E2eDepth, SixteenBitScreenShowsThePictureInItsOwnPixelFormat) {
  SaverSession s(320, 240, {"-screen", "0", "320x240x16"});  // the later screen option wins
  Display* dpy = s.Client().Raw();
  ASSERT_EQ(DefaultDepth(dpy, DefaultScreen(dpy)), 16);
  const Visual* visual = DefaultVisual(dpy, DefaultScreen(dpy));
  const std::uint32_t red = static_cast<std::uint32_t>(visual->red_mask);      // 0xF800
  const std::uint32_t green = static_cast<std::uint32_t>(visual->green_mask);  // 0x07E0
  const std::string pictures = s.WriteFile("pictures.txt",
                                           "ForeColor=00FF00\r\nBackColor=0000FF\r\n"
                                           "[MojieName=block]\r\nWWWWWWWW\r\nWWWWWWWW\r\n[END]\r\n");
  s.WriteSettings("[General]\r\nFilez=" + pictures + ";\r\nZooming=False\r\n");
  auto saver = s.Start({"/S"});
  ASSERT_TRUE(s.WaitForMappedWindowOf(saver)) << DescribeStatus(saver.WaitExit(0));

  bool shown = false;
  for (int waited = 0; waited < 3000 && !shown; waited += 10) {
    shown = s.Client().Capture(0, 0, 1, 1)[0] == red;
    if (!shown) std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  EXPECT_TRUE(shown) << "the background never showed; " << DescribeStatus(saver.WaitExit(0));
  const auto screen = s.Client().Capture(0, 0, 320, 240);
  int text = 0, other = 0;
  for (std::uint32_t px : screen) {
    if (px == green) ++text;
    else if (px != red) ++other;
  }
  EXPECT_GT(text, 0) << "no text in the picture's colour";
  EXPECT_EQ(other, 0) << "pixels neither background nor text colour";
  EXPECT_FALSE(saver.WaitExit(300)) << "the show ended by itself";
}

}  // namespace
