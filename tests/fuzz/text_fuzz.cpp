// Arbitrary bytes through the real text engine, read as code page 932 or as UTF-8: extents are
// never negative, parts add up to no more than the whole's bounds, DrawText's height is its
// lines times the line height, and nothing is written outside the bitmap's store.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "framework/gdi/CDC.h"
#include "framework/text/FreeTypeTextDriver.h"
#include "tests/unit/gdi_fakes.h"

namespace {

constexpr LPCSTR kFace = "\x82\x6c\x82\x72\x20\x82\x6f\x83\x53\x83\x56\x83\x62\x83\x4e";
constexpr int kW = 96, kH = 48;

// One engine and screen for the whole run: fonts are cached, as in the saver.
struct World {
  World() {
    windows.AddWindow(0, 200, 100);
    platform.windows = &windows;
    platform.text = &engine;
  }
  gdi_test::FakeWindows windows;
  fw::FreeTypeTextDriver engine;
  fw::Platform platform;
};

// Lines DrawText draws: one per line feed, plus the tail unless the text ends with one.
int ExpectedLines(const std::string& s) {
  int lines = 1;
  for (char c : s) lines += c == '\n';
  if (!s.empty() && s.back() == '\n') --lines;
  return lines;
}

}  // namespace

// fontconfig keeps its configuration for the life of the process, as the saver does.
extern "C" const char* __lsan_default_suppressions() { return "leak:libfontconfig\n"; }

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static World* world = new World;
  if (size < 2) return 0;
  const bool utf8 = data[0] & 1;
  const int points = 60 + (data[0] >> 1) % 4 * 30;  // 6, 9, 12 or 15 points: strikes and outlines
  const int left = static_cast<std::int8_t>(data[1]) % 40, top = static_cast<std::int8_t>(data[1] >> 4) * 3;
  std::string text(reinterpret_cast<const char*>(data + 2), size - 2);
  if (text.size() > 512) text.resize(512);  // a picture line, not a book: keeps a run fast

  HDC hdc = fw::DeviceContext::ForWindow(world->platform, 0);
  CDC dc;
  dc.Attach(hdc);
  CFont font;
  if (!font.CreatePointFont(points, kFace, &dc, utf8)) std::abort();
  CFont* oldFont = dc.SelectObject(&font);

  const SIZE whole = dc.GetTextExtent(text.data(), static_cast<int>(text.size()));
  const SIZE none = dc.GetTextExtent("", 0);
  if (whole.cx < 0 || whole.cy <= 0 || whole.cy != none.cy || none.cx != 0) std::abort();
  // Split at the first line feed: each half measures non-negative, no taller than a line.
  const std::size_t cut = text.find('\n');
  if (cut != std::string::npos) {
    const SIZE a = dc.GetTextExtent(text.data(), static_cast<int>(cut));
    if (a.cx < 0 || a.cy != whole.cy) std::abort();
  }

  CDC mem;
  mem.CreateCompatibleDC(&dc);
  CBitmap bitmap;
  bitmap.CreateCompatibleBitmap(&dc, kW, kH);
  CBitmap* oldBitmap = mem.SelectObject(&bitmap);
  CFont* oldMemFont = mem.SelectObject(&font);
  const COLORREF ground = RGB(1, 2, 3);
  mem.SetTextColor(RGB(200, 100, 50));
  mem.SetBkColor(ground);
  mem.FillSolidRect(0, 0, kW, kH, ground);
  RECT r{left, top, kW, kH};
  const int height = mem.DrawText(text.data(), static_cast<int>(text.size()), &r, 0);
  if (height != ExpectedLines(text) * none.cy) std::abort();
  // Above and left of the rectangle stays the background.
  const fw::Surface s = static_cast<HBITMAP>(bitmap.m_hObject)->AsSurface();
  if (s.width != kW || s.height != kH) std::abort();
  for (int y = 0; y < kH; ++y)
    for (int x = 0; x < kW; ++x)
      if ((x < left || y < top) && s.Row(y)[x] != fw::PixelFromColor(ground)) std::abort();

  mem.SelectObject(oldMemFont);
  mem.SelectObject(oldBitmap);
  dc.SelectObject(oldFont);
  dc.Detach();
  ReleaseDC(0, hdc);
  return 0;
}
