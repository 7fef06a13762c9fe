// Device contexts: targets, presenting only what was drawn, object selection and deletion rules,
// point fonts, fills, DrawText's line and "&" rules, and stretching between contexts.
#include <gtest/gtest.h>

#include "framework/gdi/CDC.h"
#include "gdi_fakes.h"

namespace {

using gdi_test::FakeText;
using gdi_test::FakeWindows;

// Draws through device contexts onto fake windows and checks the resulting pixels, the text handed
// to the fake text engine and the rectangles presented. Drawing reaches the fake window's pixels
// at once, so some tests read them while the context is still held; ReleaseDC then presents the
// area that was drawn. Most tests wrap the handle in a CDC and must select the old objects back,
// detach and release, in that order.
constexpr HWND kScreen = 0;
constexpr HWND kHost = 0x2a00007;
constexpr COLORREF kRed = RGB(255, 0, 0);
// The same red as kRed in the surface's layout: a COLORREF keeps red in its lowest byte
// (0x0000FF), while a pixel keeps it in the third (0xFF0000).
constexpr std::uint32_t kRedPixel = 0xFF0000;

class GdiDc : public ::testing::Test {
protected:
  void SetUp() override {
    windows.AddWindow(kScreen, 64, 48);
    windows.AddWindow(kHost, 32, 24);
    // The platform gets pointers to fixture members, so no context made from it may be used after
    // the test ends.
    platform.windows = &windows;
    platform.text = &text;
  }
  FakeWindows windows;
  FakeText text;
  fw::Platform platform;
};

TEST_F(GdiDc, ReleasePresentsOnlyTheDrawnArea) {
  HDC hdc = fw::DeviceContext::ForWindow(platform, kScreen);
  ASSERT_NE(hdc, nullptr);
  CDC dc;
  dc.Attach(hdc);
  dc.FillSolidRect(10, 5, 4, 3, kRed);
  dc.FillSolidRect(60, 40, 100, 100, kRed);  // clipped at the surface's edge
  // Detached before the release because the wrapper would otherwise still own the handle when it
  // is destroyed.
  dc.Detach();
  EXPECT_EQ(ReleaseDC(kScreen, hdc), 1);
  EXPECT_EQ(windows.At(kScreen, 10, 5), kRedPixel);
  EXPECT_EQ(windows.At(kScreen, 63, 47), kRedPixel);
  EXPECT_EQ(windows.At(kScreen, 9, 5), 0u);
  // One rectangle is presented, the bounds of both fills: 10..14 by 5..8 joined with 60..64 by
  // 40..48 gives 10, 5, 64, 48, undrawn pixels between them included.
  ASSERT_EQ(windows.windows[kScreen].presented.size(), 1u);
  const RECT r = windows.windows[kScreen].presented[0];
  EXPECT_EQ(r.left, 10); EXPECT_EQ(r.top, 5); EXPECT_EQ(r.right, 64); EXPECT_EQ(r.bottom, 48);

  // Nothing drawn: nothing presented. Released for another window: refused.
  HDC idle = fw::DeviceContext::ForWindow(platform, kHost);
  // A refused release leaves the context alive, so releasing it for its own window on the next
  // line still succeeds.
  EXPECT_EQ(ReleaseDC(kScreen, idle), 0);
  EXPECT_EQ(ReleaseDC(kHost, idle), 1);
  EXPECT_TRUE(windows.windows[kHost].presented.empty());
}

TEST_F(GdiDc, AGoneWindowHasNoDeviceContext) {
  windows.DestroyWindow(kHost);
  EXPECT_EQ(fw::DeviceContext::ForWindow(platform, kHost), nullptr);
  // A default platform has no window system set, and asking it for a context gives null just as a
  // destroyed window does.
  fw::Platform none;
  EXPECT_EQ(fw::DeviceContext::ForWindow(none, kScreen), nullptr);
}

TEST_F(GdiDc, SelectionAndDeletionRules) {
  HDC screen = fw::DeviceContext::ForWindow(platform, kScreen);
  CDC target;
  target.Attach(screen);
  CDC mem;
  ASSERT_TRUE(mem.CreateCompatibleDC(&target));
  CBitmap bitmap;
  ASSERT_TRUE(bitmap.CreateCompatibleBitmap(&target, 8, 4));
  CBitmap* old = mem.SelectObject(&bitmap);
  ASSERT_NE(old, nullptr);
  // A new memory context already holds the stock default bitmap, so the first selection returns
  // that one and not null.
  EXPECT_EQ(old->m_hObject, GetStockObject(DEFAULT_BITMAP));
  // Selected: not deleted, and not selectable into a second memory context.
  EXPECT_FALSE(DeleteObject(bitmap.m_hObject));
  CDC other;
  ASSERT_TRUE(other.CreateCompatibleDC(&target));
  EXPECT_EQ(other.SelectObject(&bitmap), nullptr);
  // A bitmap cannot go into a window's context.
  EXPECT_EQ(target.SelectObject(&bitmap), nullptr);

  CFont font;
  ASSERT_TRUE(font.CreatePointFont(120, "Face", &target));
  CFont* oldFont = mem.SelectObject(&font);
  ASSERT_NE(oldFont, nullptr);
  // Selecting back hands out the caller's own object.
  EXPECT_EQ(mem.SelectObject(oldFont), &font);
  EXPECT_EQ(mem.SelectObject(old), &bitmap);
  EXPECT_TRUE(mem.DeleteDC());
  // Succeeds now, unlike the attempt above, because the bitmap is no longer selected into any
  // context.
  EXPECT_TRUE(bitmap.DeleteObject());
  EXPECT_EQ(bitmap.m_hObject, nullptr);
  EXPECT_TRUE(DeleteObject(GetStockObject(BLACK_BRUSH)));  // stock: kept, still usable
  EXPECT_NE(GetStockObject(BLACK_BRUSH), nullptr);
  target.Detach();
  ReleaseDC(kScreen, screen);
}

TEST_F(GdiDc, BitmapSizes) {
  HDC screen = fw::DeviceContext::ForWindow(platform, kScreen);
  CDC target;
  target.Attach(screen);
  struct Case { int w, h; bool ok; };
  // 8192 x 8192 is accepted and one more column is refused. The last two sizes catch arithmetic
  // that overflows: in 32 bits 65536 x 65536 wraps to 0 and 2147483647 squared wraps to 1, and
  // both would pass as tiny bitmaps.
  const Case cases[] = {{0, 0, true}, {0, 16, true}, {960, 640, true}, {8192, 8192, true},
                        {-1, 10, false}, {10, -1, false}, {8193, 8192, false},
                        {2147483647, 2147483647, false}, {65536, 65536, false}};
  for (const Case& c : cases) {
    CBitmap b;
    EXPECT_EQ(b.CreateCompatibleBitmap(&target, c.w, c.h), c.ok ? TRUE : FALSE) << c.w << "x" << c.h;
  }
  // A zero-sized bitmap selected into a memory context: fills and stretches do nothing and crash nothing.
  CBitmap empty;
  ASSERT_TRUE(empty.CreateCompatibleBitmap(&target, 0, 0));
  CDC mem;
  mem.CreateCompatibleDC(&target);
  CBitmap* old = mem.SelectObject(&empty);
  mem.FillSolidRect(0, 0, 10, 10, kRed);
  EXPECT_FALSE(target.StretchBlt(0, 0, 10, 10, &mem, 0, 0, 0, 0, SRCCOPY));
  mem.SelectObject(old);
  target.Detach();
  ReleaseDC(kScreen, screen);
}

TEST_F(GdiDc, PointFontsFollowTheVerticalResolution) {
  HDC screen = fw::DeviceContext::ForWindow(platform, kScreen);
  CDC target;
  target.Attach(screen);
  struct Case { int dpi, tenths, px; };
  // The height is tenths x dpi / 720, rounded to the nearest pixel: 120 x 96 / 720 = 16, and 100 x
  // 96 / 720 = 13.3 gives 13.
  for (const Case& c : {Case{96, 120, 16}, Case{120, 120, 20}, Case{72, 120, 12}, Case{96, 90, 12},
                        Case{96, 100, 13}, Case{144, 120, 24}}) {
    // Changed after the context was obtained, so the resolution has to be read when the font is
    // created and not remembered from ForWindow.
    windows.dpi = c.dpi;
    CFont font;
    ASSERT_TRUE(font.CreatePointFont(c.tenths, "\x82\x6c\x82\x72 \x82\x6f\x83\x53\x83\x56\x83\x62\x83\x4e", &target));
    EXPECT_EQ(static_cast<HFONT>(font)->Logical().pixelHeight, c.px) << c.dpi << " dpi " << c.tenths;
    // The face name must come back byte for byte, with no conversion of its non-ASCII bytes.
    EXPECT_EQ(static_cast<HFONT>(font)->Logical().faceName, "\x82\x6c\x82\x72 \x82\x6f\x83\x53\x83\x56\x83\x62\x83\x4e");
  }
  target.Detach();
  ReleaseDC(kScreen, screen);
}

TEST_F(GdiDc, DrawTextLinesMnemonicsAndClip) {
  HDC screen = fw::DeviceContext::ForWindow(platform, kScreen);
  CDC dc;
  dc.Attach(screen);
  CFont font;
  font.CreatePointFont(120, "Face", &dc);
  CFont* old = dc.SelectObject(&font);
  dc.SetTextColor(RGB(0, 0, 255));
  dc.SetBkColor(RGB(0, 255, 0));
  // "&" is measured as it stands.
  EXPECT_EQ(dc.GetTextExtent("a&b", 3).cx, 24);
  EXPECT_EQ(dc.GetTextExtent("a&b", 3).cy, 16);
  EXPECT_EQ(text.lastFont.pixelHeight, 16);

  RECT r{0, 0, 40, 40};  // room for two lines and a half
  // A single "&" is dropped and underlines the next character, and "&&" draws one "&". So "&&&q"
  // becomes "&q" with the q underlined.
  const char* s = "x&yz\na&&b\n&&&q\n";
  const int h = dc.DrawText(s, -1, &r, 0);
  // Three lines of 16 pixels. The newline at the end starts no fourth line, and the third counts
  // in full although the rectangle cuts it off.
  EXPECT_EQ(h, 48);
  ASSERT_EQ(text.drawn.size(), 3u);
  EXPECT_EQ(text.drawn[0], "xyz");
  EXPECT_EQ(text.drawn[1], "a&b");
  EXPECT_EQ(text.drawn[2], "&q");
  // The underline of the first line sits under "y" (x 8..15), not under "x".
  EXPECT_EQ(windows.At(kScreen, 9, 14), 0x0000FFu);
  EXPECT_EQ(windows.At(kScreen, 1, 14), 0x00FF00u);
  // Opaque cells, and nothing outside the rectangle.
  EXPECT_EQ(windows.At(kScreen, 0, 0), 0x00FF00u);
  // The third line covers rows 32 to 47, but the rectangle ends at 40, so row 39 is the last one
  // painted.
  EXPECT_EQ(windows.At(kScreen, 0, 39), 0x00FF00u);
  EXPECT_EQ(windows.At(kScreen, 0, 40), 0u);
  RECT narrow{0, 0, 10, 16};
  // Blackens the earlier output, so that a black pixel at x = 10 below can only mean that the text
  // was clipped there. Unclipped, nine characters of 8 pixels would reach x = 71.
  dc.FillSolidRect(0, 0, 64, 48, RGB(0, 0, 0));
  // The fill leaves its colour as the background colour, as the class library's fill does.
  EXPECT_EQ(dc.SetBkColor(RGB(0, 255, 0)), RGB(0, 0, 0));
  dc.DrawText("wide line", 9, &narrow, 0);
  EXPECT_EQ(windows.At(kScreen, 9, 0), 0x00FF00u);
  EXPECT_EQ(windows.At(kScreen, 10, 0), 0u);
  dc.SelectObject(old);
  dc.Detach();
  ReleaseDC(kScreen, screen);
}

TEST_F(GdiDc, StretchBetweenContextsKeepsColours) {
  HDC screen = fw::DeviceContext::ForWindow(platform, kScreen);
  CDC target;
  target.Attach(screen);
  CDC mem;
  mem.CreateCompatibleDC(&target);
  CBitmap bitmap;
  bitmap.CreateCompatibleBitmap(&target, 2, 1);
  CBitmap* old = mem.SelectObject(&bitmap);
  mem.FillSolidRect(0, 0, 1, 1, kRed);
  mem.FillSolidRect(1, 0, 1, 1, RGB(0, 0, 255));
  // Two by one pixels stretched to four by two turn each source pixel into a 2 x 2 block: red at x
  // 4 and 5, blue at 6 and 7.
  ASSERT_TRUE(target.StretchBlt(4, 4, 4, 2, &mem, 0, 0, 2, 1, SRCCOPY));
  EXPECT_EQ(windows.At(kScreen, 4, 4), kRedPixel);
  EXPECT_EQ(windows.At(kScreen, 5, 5), kRedPixel);
  EXPECT_EQ(windows.At(kScreen, 6, 4), 0x0000FFu);
  EXPECT_EQ(windows.At(kScreen, 8, 4), 0u);
  // The refused operation must not count as drawing either: it aimed at 0, 0, yet the rectangle
  // presented below still starts at 4, 4.
  EXPECT_FALSE(target.StretchBlt(0, 0, 4, 2, &mem, 0, 0, 2, 1, 0x00EE0086 /* SRCPAINT */));
  mem.SelectObject(old);
  target.Detach();
  ReleaseDC(kScreen, screen);
  const RECT r = windows.windows[kScreen].presented.back();
  EXPECT_EQ(r.left, 4); EXPECT_EQ(r.top, 4); EXPECT_EQ(r.right, 8); EXPECT_EQ(r.bottom, 6);
}

// A new bitmap is black, as the platform's are: wherever nothing was drawn it shows black.
TEST_F(GdiDc, ANewBitmapIsBlackWhereNothingWasDrawn) {
  HDC screen = fw::DeviceContext::ForWindow(platform, kScreen);
  // The screen is made white first, so black found in the copied area must have come from the
  // bitmap.
  fw::FillRectWithColor(screen, RECT{0, 0, 64, 48}, RGB(255, 255, 255));
  HDC mem = CreateCompatibleDC(screen);
  // Created from the memory context while that still holds its default bitmap; the red expected
  // below shows that the new bitmap keeps colours all the same.
  HBITMAP fresh = CreateCompatibleBitmap(mem, 8, 6);
  HGDIOBJ old = SelectObject(mem, fresh);
  fw::FillRectWithColor(mem, RECT{0, 0, 3, 2}, kRed);
  ASSERT_TRUE(StretchBlt(screen, 10, 10, 8, 6, mem, 0, 0, 8, 6, SRCCOPY));
  ASSERT_EQ(ReleaseDC(kScreen, screen), 1);
  // Only the 3 x 2 corner that was filled is red, at x 10..12 and y 10..11; the other pixels of
  // the 8 x 6 copy must be 0.
  for (int y = 10; y < 16; ++y)
    for (int x = 10; x < 18; ++x)
      EXPECT_EQ(windows.At(kScreen, x, y), x < 13 && y < 12 ? kRedPixel : 0u) << x << "," << y;
  EXPECT_EQ(windows.At(kScreen, 0, 0), 0xFFFFFFu);
  // The bitmap has to leave the context before DeleteObject, which refuses a bitmap that is still
  // selected.
  SelectObject(mem, old);
  DeleteObject(fresh);
  DeleteDC(mem);
}

}  // namespace
