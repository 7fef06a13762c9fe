// The show on windows whose pixels are not plain 8-bit RGB: a 16-bit 5-6-5 screen (as VNC servers
// and small boards run), where the picture must appear in that format instead of the saver ending
// at its first drawing, and a preview host with a 32-bit visual, whose alpha must be opaque.
#include <gtest/gtest.h>

#include <X11/Xutil.h>

#include "tests/e2e/support/SaverSession.h"
#include "tests/e2e/support/WaitUntil.h"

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
  // Time=0: the picture is drawn again on every tick, reading its file each time.
  const std::string pictures = s.WriteFile("pictures.txt",
                                           "Time=0\r\nForeColor=00FF00\r\nBackColor=0000FF\r\n"
                                           "[MojieName=block]\r\nWWWWWWWW\r\nWWWWWWWW\r\n[END]\r\n");
  e2e::FileOpens ticks(pictures);
  s.WriteSettings("[General]\r\nFilez=" + pictures + ";\r\nZooming=False\r\n");
  auto saver = s.Start({"/S"});
  ASSERT_TRUE(s.WaitForMappedWindowOf(saver)) << DescribeStatus(saver.WaitExit(0));

  const bool shown = e2e::WaitUntil(10000, [&] { return s.Client().Capture(0, 0, 1, 1)[0] == red; });
  EXPECT_TRUE(shown) << "the background never showed; " << DescribeStatus(saver.WaitExit(0));
  const auto screen = s.Client().Capture(0, 0, 320, 240);
  int text = 0, other = 0;
  for (std::uint32_t px : screen) {
    if (px == green) ++text;
    else if (px != red) ++other;
  }
  EXPECT_GT(text, 0) << "no text in the picture's colour";
  EXPECT_EQ(other, 0) << "pixels neither background nor text colour";
  EXPECT_TRUE(ticks.WaitForMore(3)) << "the show ended by itself; " << DescribeStatus(saver.WaitExit(0));
}

TEST(E2eDepth, HostWithAlphaVisualGetsOpaquePixels) {
  SaverSession s(320, 240);
  Display* dpy = s.Client().Raw();
  const int screen = DefaultScreen(dpy);
  XVisualInfo vi{};
  ASSERT_TRUE(XMatchVisualInfo(dpy, screen, 32, TrueColor, &vi)) << "the server has no 32-bit visual";
  XSetWindowAttributes a{};
  a.colormap = XCreateColormap(dpy, RootWindow(dpy, screen), vi.visual, AllocNone);
  a.background_pixel = 0;
  a.border_pixel = 0;
  const Window host = XCreateWindow(dpy, RootWindow(dpy, screen), 10, 10, 120, 90, 0, 32, InputOutput, vi.visual,
                                    CWColormap | CWBackPixel | CWBorderPixel, &a);
  XMapWindow(dpy, host);
  XSync(dpy, False);
  const std::string pictures =
      s.WriteFile("pictures.txt", "BackColor=0000FF\r\n[MojieName=block]\r\nWWWW\r\n[END]\r\n");
  s.WriteSettings("[General]\r\nFilez=" + pictures + ";\r\n");
  auto preview = s.Start({"/P", std::to_string(host)});
  ASSERT_TRUE(s.WaitForWindowTitled(preview, "GravnelPreview")) << DescribeStatus(preview.WaitExit(0));

  unsigned long corner = 0;
  e2e::WaitUntil(10000, [&] {
    if (XImage* image = XGetImage(dpy, host, 0, 0, 1, 1, AllPlanes, ZPixmap)) {
      corner = XGetPixel(image, 0, 0);
      XDestroyImage(image);
    }
    return (corner & 0xFFFFFF) == 0xFF0000;
  });
  EXPECT_EQ(corner & 0xFFFFFF, 0xFF0000u) << "the host never showed the picture's background";
  EXPECT_EQ(corner >> 24, 0xFFu) << "drawn pixels are transparent to a compositor";
  EXPECT_TRUE(preview.Running()) << DescribeStatus(preview.WaitExit(0));
  XFreeColormap(dpy, a.colormap);
}

}  // namespace
