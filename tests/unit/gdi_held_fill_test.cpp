// A fill held back until its pixels are needed: whatever two device contexts of one window
// draw, in whatever order, every release shows exactly what writing each fill at once shows.
#include <gtest/gtest.h>

#include <array>
#include <functional>
#include <vector>

#include "framework/core/RectOps.h"
#include "framework/gdi/CDC.h"
#include "framework/gdi/SurfaceFill.h"
#include "gdi_fakes.h"

namespace {

using gdi_test::FakeText;
using gdi_test::FakeWindows;

constexpr HWND kScreen = 0;
constexpr int kW = 40, kH = 30;
constexpr RECT kAll{0, 0, kW, kH};
constexpr COLORREF kBlue = RGB(0, 0, 255);
constexpr COLORREF kRed = RGB(255, 0, 0);
constexpr int kPicW = 6, kPicH = 4;

// One window with two device contexts of it, and a memory context holding a small picture
// whose pixels all differ, so that a pixel placed wrongly or lost shows.
class Session {
public:
  explicit Session(bool hold) : hold(hold) {
    fw::SetFillsHeld(hold);
    windows.AddWindow(kScreen, kW, kH);
    std::vector<std::uint32_t>& store = windows.windows[kScreen].pixels;
    for (std::size_t i = 0; i < store.size(); ++i) store[i] = 0x0A0B00u + static_cast<std::uint32_t>(i);
    platform.windows = &windows;
    platform.text = &text;
    for (HDC& dc : dcs) dc = fw::DeviceContext::ForWindow(platform, kScreen);
    picture = fw::DeviceContext::ForMemory(platform);
    bitmap = CreateCompatibleBitmap(picture, kPicW, kPicH);
    SelectObject(picture, bitmap);
    const fw::Surface s = bitmap->AsSurface();
    for (int y = 0; y < kPicH; ++y)
      for (int x = 0; x < kPicW; ++x) s.Row(y)[x] = 0x100000u * static_cast<std::uint32_t>(x + 1) + 0x37u * (y + 1);
  }
  ~Session() {
    for (int i = 0; i < 2; ++i)
      if (dcs[i] != nullptr) Release(i);
    DeleteDC(picture);
    DeleteObject(bitmap);
    fw::SetFillsHeld(true);
  }

  // Each session's own way of filling is in force while it draws.
  void Fill(int dc, const RECT& r, COLORREF c) {
    fw::SetFillsHeld(hold);
    fw::FillRectWithColor(dcs[dc], r, c);
  }
  void Stretch(int dc, int x, int y, int w, int h, int xs = 0, int ws = kPicW) {
    results.push_back(StretchBlt(dcs[dc], x, y, w, h, picture, xs, 0, ws, kPicH, SRCCOPY));
  }
  // The window's own pixels as the source, drawn by the other context.
  void StretchWithin(int dc, int from, int x, int y, int w, int h) {
    results.push_back(StretchBlt(dcs[dc], x, y, w, h, dcs[from], 0, 0, kPicW, kPicH, SRCCOPY));
  }
  void Text(int dc, int x, int y, const char* bytes) {
    RECT r{x, y, kW, kH};
    DrawTextA(dcs[dc], bytes, -1, &r, 0);
  }
  void Release(int dc) {
    ASSERT_EQ(ReleaseDC(kScreen, dcs[dc]), 1);
    dcs[dc] = nullptr;
    shown.push_back(windows.windows[kScreen].pixels);
  }

  bool hold;
  FakeWindows windows;
  FakeText text{4, 8};
  fw::Platform platform;
  std::array<HDC, 2> dcs{};
  HDC picture = nullptr;
  HBITMAP bitmap = nullptr;
  std::vector<BOOL> results;                      // of each stretch
  std::vector<std::vector<std::uint32_t>> shown;  // the store at each release
};

struct Case {
  const char* name;
  std::function<void(Session&)> draw;
};

TEST(GdiHeldFill, EveryReleaseShowsWhatImmediateFillsShow) {
  const Case cases[] = {
      {"the show: clear, then the picture inside", [](Session& s) { s.Fill(0, kAll, kBlue); s.Stretch(0, 5, 4, 30, 22); }},
      {"picture off the window's left and bottom", [](Session& s) { s.Fill(0, kAll, kBlue); s.Stretch(0, -3, 20, 12, 16); }},
      {"mirrored picture", [](Session& s) { s.Fill(0, kAll, kBlue); s.Stretch(0, 35, 25, -20, -15); }},
      {"picture beside the fill", [](Session& s) { s.Fill(0, {0, 0, 10, 10}, kBlue); s.Stretch(0, 20, 15, 12, 8); }},
      {"picture covering the fill", [](Session& s) { s.Fill(0, {10, 10, 20, 20}, kBlue); s.Stretch(0, 5, 5, 30, 20); }},
      {"picture over the fill's left edge", [](Session& s) { s.Fill(0, {10, 5, 30, 25}, kBlue); s.Stretch(0, 4, 8, 12, 8); }},
      {"picture over the fill's top edge", [](Session& s) { s.Fill(0, {10, 5, 30, 25}, kBlue); s.Stretch(0, 14, 1, 12, 8); }},
      {"picture over the fill's right edge", [](Session& s) { s.Fill(0, {10, 5, 30, 25}, kBlue); s.Stretch(0, 26, 8, 12, 8); }},
      {"picture over the fill's bottom edge", [](Session& s) { s.Fill(0, {10, 5, 30, 25}, kBlue); s.Stretch(0, 14, 20, 12, 8); }},
      {"picture across the fill", [](Session& s) { s.Fill(0, {10, 5, 30, 25}, kBlue); s.Stretch(0, 2, 10, 36, 6); }},
      {"the other context fills between the clear and the picture",
       [](Session& s) {
         s.Fill(0, kAll, kBlue);
         s.Fill(1, {2, 2, 12, 8}, kRed);
         s.Stretch(0, 8, 5, 20, 15);
         s.Release(1);
         s.Release(0);
       }},
      {"the other context writes text between the clear and the picture",
       [](Session& s) {
         s.Fill(0, kAll, kBlue);
         s.Text(1, 3, 20, "a#b#");
         s.Stretch(0, 10, 2, 20, 12);
         s.Release(0);
       }},
      {"the other context is released between the clear and the picture",
       [](Session& s) {
         s.Fill(0, kAll, kBlue);
         s.Release(1);
         s.Stretch(0, 10, 2, 20, 12);
       }},
      {"a same-coloured fill inside the held one, then another colour across",
       [](Session& s) {
         s.Fill(0, kAll, kBlue);
         s.Fill(0, {5, 5, 10, 10}, kBlue);
         s.Fill(1, {8, 8, 30, 12}, kRed);
         s.Stretch(0, 20, 10, 12, 16);
       }},
      {"a larger fill over a held one", [](Session& s) { s.Fill(0, {5, 5, 10, 10}, kRed); s.Fill(0, kAll, kBlue); }},
      {"another colour inside the held fill", [](Session& s) { s.Fill(0, kAll, kBlue); s.Fill(0, {5, 5, 10, 10}, kRed); }},
      {"the window's own pixels as the source",
       [](Session& s) {
         s.Fill(0, kAll, kBlue);
         s.Fill(1, {0, 0, 3, 2}, kRed);
         s.StretchWithin(0, 1, 10, 10, 12, 8);
       }},
      {"the window's own pixels stretched over where they are",
       [](Session& s) {
         s.Fill(0, kAll, kBlue);
         s.Fill(1, {0, 0, 3, 2}, kRed);
         s.StretchWithin(0, 1, 0, 0, 12, 8);
       }},
      {"a refused stretch leaves the held fill",
       [](Session& s) {
         s.Fill(0, kAll, kBlue);
         s.Stretch(0, 0, 0, 10, 10, 3, kPicW);  // the source rectangle leaves the bitmap
         s.Stretch(0, 0, 0, 10, 10, 0, 0);      // empty source: nothing written
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Session held(true), direct(false);
    c.draw(held);
    c.draw(direct);
    for (Session* s : {&held, &direct})
      for (int i = 0; i < 2; ++i)
        if (s->dcs[i] != nullptr) s->Release(i);
    EXPECT_EQ(held.results, direct.results);
    ASSERT_EQ(held.shown.size(), direct.shown.size());
    for (std::size_t i = 0; i < held.shown.size(); ++i) {
      const auto& a = held.shown[i];
      const auto& b = direct.shown[i];
      std::size_t wrong = 0, first = a.size();
      for (std::size_t k = 0; k < a.size(); ++k)
        if (a[k] != b[k]) {
          ++wrong;
          if (first == a.size()) first = k;
        }
      EXPECT_EQ(wrong, 0u) << "release " << i << ": first wrong pixel at (" << first % kW << ", " << first / kW << ")";
    }
    const auto& heldPut = held.windows.windows[kScreen].presented;
    const auto& directPut = direct.windows.windows[kScreen].presented;
    ASSERT_EQ(heldPut.size(), directPut.size());
    for (std::size_t i = 0; i < heldPut.size(); ++i) {
      EXPECT_EQ(heldPut[i].left, directPut[i].left);
      EXPECT_EQ(heldPut[i].top, directPut[i].top);
      EXPECT_EQ(heldPut[i].right, directPut[i].right);
      EXPECT_EQ(heldPut[i].bottom, directPut[i].bottom);
    }
  }
}

// The point of holding the fill back: the pixels a stretch then covers are written by the
// stretch alone, and the fill reaches the store only around it.
TEST(GdiHeldFill, TheFillReachesTheStoreOnlyWhenNeeded) {
  Session s(true);
  const std::vector<std::uint32_t> before = s.windows.windows[kScreen].pixels;
  s.Fill(0, kAll, kBlue);
  EXPECT_EQ(s.windows.windows[kScreen].pixels, before);
  s.Fill(1, {0, 0, 2, 2}, kRed);  // not covering the held clear: the clear is written first
  EXPECT_EQ(s.windows.windows[kScreen].pixels[5], fw::PixelFromColor(kBlue));
  EXPECT_EQ(s.windows.windows[kScreen].pixels[0], fw::PixelFromColor(kBlue));  // the red one is held now
  s.Release(1);
  EXPECT_EQ(s.windows.windows[kScreen].pixels[0], fw::PixelFromColor(kRed));
}

}  // namespace

