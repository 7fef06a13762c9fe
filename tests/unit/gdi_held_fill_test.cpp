// The same drawing three ways must give the same pixels: into a bitmap whose fills are held back
// until their pixels are needed, into a bitmap whose fills are written at once, and onto a window,
// whose device context sends fills and bands of pixels to its driver.
#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "framework/core/RectOps.h"
#include "framework/gdi/CDC.h"
#include "framework/winapi/gdi/SurfaceFill.h"
#include "gdi_fakes.h"

namespace {

using gdi_test::FakeText;
using gdi_test::FakeWindows;

constexpr HWND kWindow = 0x100;
constexpr COLORREF kBlue = RGB(0, 0, 255);
constexpr COLORREF kRed = RGB(255, 0, 0);
constexpr int kPicW = 6, kPicH = 4;

enum class Target { HeldBitmap, DirectBitmap, Window };

// A target of w x h pixels that all differ at first, and a memory context holding a small picture
// whose pixels all differ, so that a pixel placed wrongly or lost shows.
class Session {
public:
  Session(Target target, int w, int h) : target(target), w(w), h(h) {
    platform.windows = &windows;
    platform.text = &text;
    picture = fw::DeviceContext::ForMemory(platform);
    pictureBitmap = CreateCompatibleBitmap(picture, kPicW, kPicH);
    SelectObject(picture, pictureBitmap);
    const fw::Surface p = pictureBitmap->AsSurface();
    for (int y = 0; y < kPicH; ++y)
      for (int x = 0; x < kPicW; ++x) p.Row(y)[x] = 0x100000u * static_cast<std::uint32_t>(x + 1) + 0x37u * (y + 1);
    if (target == Target::Window) {
      windows.AddWindow(kWindow, w, h);
      std::vector<std::uint32_t>& store = windows.windows[kWindow].pixels;
      for (std::size_t i = 0; i < store.size(); ++i) store[i] = Start(i);
      dc = fw::DeviceContext::ForWindow(platform, kWindow);
    } else {
      dc = fw::DeviceContext::ForMemory(platform);
      bitmap = CreateCompatibleBitmap(dc, w, h);
      SelectObject(dc, bitmap);
      const fw::Surface s = bitmap->AsSurface();
      for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) s.Row(y)[x] = Start(static_cast<std::size_t>(y) * w + x);
    }
  }
  ~Session() {
    if (target == Target::Window) {
      ReleaseDC(kWindow, dc);
    } else {
      DeleteDC(dc);
      DeleteObject(bitmap);
    }
    DeleteDC(picture);
    DeleteObject(pictureBitmap);
  }
  static std::uint32_t Start(std::size_t i) { return 0x0A0B00u + static_cast<std::uint32_t>(i); }

  void Fill(const RECT& r, COLORREF c) {
    fw::FillRectWithColor(dc, r, c);
    Settle();
  }
  void Stretch(int x, int y, int sw, int sh, int xs = 0, int ws = kPicW) {
    results.push_back(StretchBlt(dc, x, y, sw, sh, picture, xs, 0, ws, kPicH, SRCCOPY));
    Settle();
  }
  void Text(int x, int y, const char* bytes, COLORREF bk = kBlue) {
    SetBkColor(dc, bk);
    SetTextColor(dc, kRed);
    RECT r{x, y, w, h};
    DrawTextA(dc, bytes, -1, &r, 0);
    Settle();
  }
  // The bitmap written at once: what it holds back is written after every call.
  void Settle() {
    if (target == Target::DirectBitmap) bitmap->AsSurface();
  }
  std::vector<std::uint32_t> Pixels() {
    if (target == Target::Window) return windows.windows[kWindow].pixels;
    const fw::Surface s = bitmap->AsSurface();
    return std::vector<std::uint32_t>(s.pixels, s.pixels + static_cast<std::size_t>(w) * h);
  }

  Target target;
  int w, h;
  FakeWindows windows;
  FakeText text{4, 8};
  fw::Platform platform;
  HDC dc = nullptr;
  HBITMAP bitmap = nullptr;
  HDC picture = nullptr;
  HBITMAP pictureBitmap = nullptr;
  std::vector<BOOL> results;  // of each stretch
};

struct Case {
  const char* name;
  int w, h;
  std::function<void(Session&)> draw;
};

TEST(GdiHeldFill, HeldImmediateAndWindowDrawingsShowTheSamePixels) {
  constexpr RECT kAll{0, 0, 40, 30};
  const Case cases[] = {
      {"the show: clear, then the picture inside", 40, 30, [&](Session& s) { s.Fill(kAll, kBlue); s.Stretch(5, 4, 30, 22); }},
      {"picture off the left and bottom", 40, 30, [&](Session& s) { s.Fill(kAll, kBlue); s.Stretch(-3, 20, 12, 16); }},
      {"mirrored picture", 40, 30, [&](Session& s) { s.Fill(kAll, kBlue); s.Stretch(35, 25, -20, -15); }},
      {"picture beside the fill", 40, 30, [](Session& s) { s.Fill({0, 0, 10, 10}, kBlue); s.Stretch(20, 15, 12, 8); }},
      {"picture covering the fill", 40, 30, [](Session& s) { s.Fill({10, 10, 20, 20}, kBlue); s.Stretch(5, 5, 30, 20); }},
      {"picture over the fill's left edge", 40, 30, [](Session& s) { s.Fill({10, 5, 30, 25}, kBlue); s.Stretch(4, 8, 12, 8); }},
      {"picture over the fill's top edge", 40, 30, [](Session& s) { s.Fill({10, 5, 30, 25}, kBlue); s.Stretch(14, 1, 12, 8); }},
      {"picture over the fill's right edge", 40, 30, [](Session& s) { s.Fill({10, 5, 30, 25}, kBlue); s.Stretch(26, 8, 12, 8); }},
      {"picture over the fill's bottom edge", 40, 30, [](Session& s) { s.Fill({10, 5, 30, 25}, kBlue); s.Stretch(14, 20, 12, 8); }},
      {"picture across the fill", 40, 30, [](Session& s) { s.Fill({10, 5, 30, 25}, kBlue); s.Stretch(2, 10, 36, 6); }},
      {"another fill between the clear and the picture", 40, 30,
       [&](Session& s) {
         s.Fill(kAll, kBlue);
         s.Fill({2, 2, 12, 8}, kRed);
         s.Stretch(8, 5, 20, 15);
       }},
      {"text between the clear and the picture", 40, 30,
       [&](Session& s) {
         s.Fill(kAll, kBlue);
         s.Text(3, 20, "a#b#");
         s.Stretch(10, 2, 20, 12);
       }},
      {"text on its own background, then on another", 40, 30,
       [&](Session& s) {
         s.Fill(kAll, kBlue);
         s.Text(0, 0, "a&b#\n#c");
         s.Text(30, 22, "xy", kRed);
       }},
      {"a same-coloured fill inside the held one, then another colour across", 40, 30,
       [&](Session& s) {
         s.Fill(kAll, kBlue);
         s.Fill({5, 5, 10, 10}, kBlue);
         s.Fill({8, 8, 30, 12}, kRed);
         s.Stretch(20, 10, 12, 16);
       }},
      {"a larger fill over a held one", 40, 30, [&](Session& s) { s.Fill({5, 5, 10, 10}, kRed); s.Fill(kAll, kBlue); }},
      {"another colour inside the held fill", 40, 30, [&](Session& s) { s.Fill(kAll, kBlue); s.Fill({5, 5, 10, 10}, kRed); }},
      {"a refused stretch leaves the fill", 40, 30,
       [&](Session& s) {
         s.Fill(kAll, kBlue);
         s.Stretch(0, 0, 10, 10, 3, kPicW);  // the source rectangle leaves the bitmap
         s.Stretch(0, 0, 10, 10, 0, 0);      // empty source: nothing written
       }},
      // More pixels than one put takes: the window gets the picture in bands.
      {"a picture larger than one band, shrunk and enlarged", 700, 500,
       [](Session& s) {
         s.Fill({0, 0, 700, 500}, kBlue);
         s.Stretch(-7, 3, 711, 499);
         s.Stretch(100, 480, 3, -470);
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Session held(Target::HeldBitmap, c.w, c.h), direct(Target::DirectBitmap, c.w, c.h), window(Target::Window, c.w, c.h);
    for (Session* s : {&held, &direct, &window}) c.draw(*s);
    EXPECT_EQ(held.results, direct.results);
    EXPECT_EQ(window.results, direct.results);
    const std::vector<std::uint32_t> want = direct.Pixels();
    for (Session* s : {&held, &window}) {
      const std::vector<std::uint32_t> got = s->Pixels();
      ASSERT_EQ(got.size(), want.size());
      std::size_t wrong = 0, first = got.size();
      for (std::size_t k = 0; k < got.size(); ++k)
        if (got[k] != want[k]) {
          ++wrong;
          if (first == got.size()) first = k;
        }
      EXPECT_EQ(wrong, 0u) << (s == &held ? "held" : "window") << ": first wrong pixel at (" << first % c.w << ", "
                           << first / c.w << ")";
    }
  }
}

// The point of holding the fill back: the pixels a stretch then covers are written by the
// stretch alone, and the fill reaches the store only around it.
TEST(GdiHeldFill, TheFillReachesTheStoreOnlyWhenNeeded) {
  Session s(Target::HeldBitmap, 40, 30);
  const fw::Surface store = s.bitmap->Store();
  const std::uint32_t before = store.Row(0)[5];
  s.Fill({0, 0, 40, 30}, kBlue);
  EXPECT_EQ(store.Row(0)[5], before);
  s.Fill({0, 0, 2, 2}, kRed);  // not covering the held clear: the clear is written first
  EXPECT_EQ(store.Row(0)[5], fw::PixelFromColor(kBlue));
  EXPECT_EQ(store.Row(0)[0], fw::PixelFromColor(kBlue));  // the red one is held now
  EXPECT_EQ(s.Pixels()[0], fw::PixelFromColor(kRed));
}

// Nothing reads back from a window: it is no source for a stretch.
TEST(GdiHeldFill, AWindowIsNoSource) {
  Session s(Target::Window, 40, 30);
  HDC other = fw::DeviceContext::ForWindow(s.platform, kWindow);
  ASSERT_NE(other, nullptr);
  EXPECT_FALSE(StretchBlt(s.dc, 0, 0, 10, 10, other, 0, 0, 5, 5, SRCCOPY));
  ReleaseDC(kWindow, other);
}

}  // namespace
