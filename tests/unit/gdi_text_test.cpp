// Text extents and DrawText through the device context on the real text engine: the picture
// face at 12 points measures with the widths the pictures were drawn for.
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "framework/core/RectOps.h"
#include "framework/gdi/CDC.h"
#include "framework/text/FreeTypeTextDriver.h"
#include "gdi_fakes.h"

namespace {

constexpr LPCSTR kFace = "\x82\x6c\x82\x72\x20\x82\x6f\x83\x53\x83\x56\x83\x62\x83\x4e";  // ＭＳ Ｐゴシック

class GdiText : public ::testing::Test {
protected:
  void SetUp() override {
    windows.AddWindow(0, 400, 100);
    platform.windows = &windows;
    platform.text = &engine;
    hdc = fw::DeviceContext::ForWindow(platform, 0);
    dc.Attach(hdc);
    ASSERT_TRUE(font.CreatePointFont(120, kFace));
    ASSERT_TRUE(font.DeleteObject());
    ASSERT_TRUE(font.CreatePointFont(120, kFace, &dc));
    old = dc.SelectObject(&font);
  }
  void TearDown() override {
    dc.SelectObject(old);
    dc.Detach();
    ReleaseDC(0, hdc);
  }
  gdi_test::FakeWindows windows;
  fw::FreeTypeTextDriver engine;
  fw::Platform platform;
  HDC hdc = nullptr;
  CDC dc;
  CFont font;
  CFont* old = nullptr;
};

// The widths of the face the pictures were made for, at 16 pixels: "山" 16, "　" 11, "字" 16,
// " " 5, "、" 11, "。" 11, "." 3.
TEST_F(GdiText, FixtureLineMeasuresWithThePictureFacesWidths) {
  const char line[] = "\x8e\x52\x81\x40\x8e\x9a\x20\x81\x41\x81\x42\x2e";
  const SIZE s = dc.GetTextExtent(line, sizeof line - 1);
  EXPECT_EQ(s.cx, 16 + 11 + 16 + 5 + 11 + 11 + 3);
  EXPECT_EQ(s.cy, 16);
  EXPECT_EQ(dc.GetTextExtent("", 0).cy, 16);
  // Each part on its own adds up to the whole: integer advances, no kerning between them.
  int sum = 0;
  for (int i = 0; i < static_cast<int>(sizeof line - 1);) {
    const int n = fw::IsLeadByte932(static_cast<unsigned char>(line[i])) ? 2 : 1;
    sum += dc.GetTextExtent(line + i, n).cx;
    i += n;
  }
  EXPECT_EQ(sum, s.cx);
}

// "&" counts in the measure but is not drawn: the drawn line ends one "&" earlier.
TEST_F(GdiText, MnemonicIsMeasuredButNotDrawn) {
  const char with[] = "A&B";
  const char without[] = "AB";
  const int measured = dc.GetTextExtent(with, 3).cx;
  const int drawnWidth = dc.GetTextExtent(without, 2).cx;
  const int amp = dc.GetTextExtent("&", 1).cx;
  EXPECT_EQ(measured, drawnWidth + amp);
  dc.SetTextColor(RGB(0, 0, 0));
  dc.SetBkColor(RGB(255, 255, 255));
  RECT r{0, 0, 400, 16};
  EXPECT_EQ(dc.DrawText(with, 3, &r, 0), 16);
  // The opaque cell covers exactly the drawn text, so the strip the "&" was measured for stays
  // as it was (black, the window's initial content).
  int lastLit = -1;
  for (int x = 0; x < 400; ++x)
    for (int y = 0; y < 16; ++y)
      if (windows.At(0, x, y) != 0u) lastLit = x;
  EXPECT_EQ(lastLit, drawnWidth - 1);
}

// A picture's text is drawn onto its background filled just before; its cells then already hold
// that colour and are not filled again. The pixels must be those of text drawn with its cells
// filled, as on a bitmap whose fill was written before (two halves, so none is held).
TEST_F(GdiText, TextOnItsJustFilledBackgroundDrawsTheSamePixels) {
  const char text[] = "\x8e\x52\x81\x40\x8e\x9a &A\n\x81\x41\x81\x42. \x83\x6d\n\n\xc9\x81\x50 end\n";
  constexpr int kW = 120, kH = 70;
  const COLORREF ink = RGB(10, 20, 30), ground = RGB(0xEF, 0xEE, 0xED);
  auto draw = [&](bool inHalves) {
    CDC mem;
    mem.CreateCompatibleDC(&dc);
    CBitmap bitmap;
    bitmap.CreateCompatibleBitmap(&dc, kW, kH);
    CBitmap* oldBitmap = mem.SelectObject(&bitmap);
    CFont* oldFont = mem.SelectObject(&font);
    mem.SetTextColor(ink);
    mem.SetBkColor(ground);
    if (inHalves) {
      mem.FillSolidRect(0, 0, kW / 2, kH, ground);
      mem.FillSolidRect(kW / 2, 0, kW - kW / 2, kH, ground);
    } else {
      mem.FillSolidRect(0, 0, kW, kH, ground);
    }
    RECT r{2, 3, kW - 4, kH};
    mem.DrawText(text, static_cast<int>(sizeof text - 1), &r, 0);
    const fw::Surface s = static_cast<HBITMAP>(bitmap.m_hObject)->AsSurface();
    std::vector<std::uint32_t> pixels(s.pixels, s.pixels + kW * kH);
    mem.SelectObject(oldFont);
    mem.SelectObject(oldBitmap);
    return pixels;
  };
  const std::vector<std::uint32_t> once = draw(false), halves = draw(true);
  EXPECT_TRUE(once == halves);
  // The text was drawn at all: some ink, and the background around it.
  EXPECT_NE(std::count(once.begin(), once.end(), fw::PixelFromColor(ink)), 0);
  EXPECT_EQ(once[0], fw::PixelFromColor(ground));
}

}  // namespace
