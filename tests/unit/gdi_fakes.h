// Small stand-ins for the window system and the text engine, so the device-context rules can be
// checked pixel by pixel without a real font: every byte is one cell (8 x 16 unless a test says
// otherwise) with a 2x2 dot, and "#" fills its whole cell, so a picture of "#" is a solid block.
#pragma once

#include <map>
#include <vector>

#include "framework/wnd/Platform.h"
#include "framework/winapi/gdi/TextDriver.h"
#include "framework/winapi/wnd/WindowDriver.h"
#include "framework/core/RectOps.h"

namespace gdi_test {

// Pixels live in `windows`, keyed by handle, and both FillRect and writes through PixelsFor land
// there at once. `drawn` gathers the touched area between BeginDraw and EndDraw. A test calls
// AddWindow first: the drawing calls index the map directly and expect the handle to be there.
class FakeWindows : public fw::WindowDriver {
public:
  struct Window {
    std::vector<std::uint32_t> pixels;
    int w = 0, h = 0;
    std::vector<RECT> presented;
  };
  // Rows are stored without padding and start at zero (black). Adding the same handle again
  // replaces its pixels and its `presented` list.
  void AddWindow(HWND id, int w, int h) { windows[id] = Window{std::vector<std::uint32_t>(static_cast<std::size_t>(w) * h, 0), w, h, {}}; }
  // The caller keeps x and y inside the window: (3, 2) in a window 40 wide reads index 83.
  std::uint32_t At(HWND id, int x, int y) { return windows[id].pixels[static_cast<std::size_t>(y) * windows[id].w + x]; }

  // The screen is the window with handle 0, so a test that needs a screen size adds one under 0.
  SIZE PrimaryScreenSize() override { return SIZE{windows[0].w, windows[0].h}; }
  int LogicalDpiY() override { return dpi; }
  std::int64_t NowMs() override { return 0; }
  HWND CreateOwnWindow(const fw::WindowCreateParams&) override { return 0; }
  void DestroyWindow(HWND id) override { windows.erase(id); }
  void SetWindowTitle(HWND, const CString&) override {}
  HWND FirstTopLevelWindow() override { return 0; }
  HWND NextTopLevelWindow(HWND) override { return 0; }
  bool GetWindowTitle(HWND, CString*) override { return false; }
  bool PostCloseToForeignWindow(HWND) override { return false; }
  fw::WaitResult WaitForEvents(int, std::vector<fw::WindowEvent>&) override { return fw::WaitResult::ConnectionLost; }
  bool CanAddTimer(HWND, UINT_PTR) override { return true; }
  void ActivateScreenSaver() override {}
  void SetPointerVisible(bool) override {}
  bool GetClientSize(HWND id, SIZE* size) override {
    auto it = windows.find(id);
    if (it == windows.end()) return false;
    *size = SIZE{it->second.w, it->second.h};
    return true;
  }
  // The whole client area counts as shown, and `drawn` is reset so that EndDraw reports this
  // drawing alone. An unknown handle returns false with both outputs untouched.
  bool BeginDraw(HWND id, SIZE* client, RECT* shown) override {
    auto it = windows.find(id);
    if (it == windows.end()) return false;
    *client = SIZE{it->second.w, it->second.h};
    *shown = RECT{0, 0, client->cx, client->cy};
    drawn[id] = RECT{};
    return true;
  }
  // Right and bottom are exclusive, and nothing is clipped here: the rectangle must already lie
  // inside the window.
  void FillRect(HWND id, const RECT& r, COLORREF color) override {
    Window& w = windows[id];
    for (LONG y = r.top; y < r.bottom; ++y)
      for (LONG x = r.left; x < r.right; ++x) w.pixels[static_cast<std::size_t>(y) * w.w + x] = fw::PixelFromColor(color);
    drawn[id] = fw::Union(drawn[id], r);
  }
  // The surface points into the window's own pixels and steps by the full window width. For {10,
  // 5, 30, 25} in a window 40 wide it starts at index 210 and is 20 x 20.
  bool PixelsFor(HWND id, const RECT& r, fw::Surface* out) override {
    Window& w = windows[id];
    *out = fw::Surface{w.pixels.data() + static_cast<std::size_t>(r.top) * w.w + r.left, r.right - r.left,
                       r.bottom - r.top, w.w};
    return true;
  }
  // The pixels are already in place through PixelsFor, so only the area is recorded.
  void PutPixels(HWND id, const RECT& r) override { drawn[id] = fw::Union(drawn[id], r); }
  // What one drawing (GetDC to ReleaseDC) drew, when it drew anything.
  void EndDraw(HWND id) override {
    if (!fw::IsEmpty(drawn[id])) windows[id].presented.push_back(drawn[id]);
  }

  std::map<HWND, Window> windows;
  std::map<HWND, RECT> drawn;
  int dpi = 96;
};

class FakeText : public fw::TextDriver {
public:
  FakeText(int advance = 8, int cell = 16) : advance(advance), cell(cell) {}
  // Each byte adds one advance, "&" and line ends included. Empty text is 0 wide but still one
  // cell high.
  SIZE MeasureText(const fw::LogicalFont& font, std::string_view bytes) override {
    lastFont = font;
    return SIZE{static_cast<LONG>(advance * static_cast<int>(bytes.size())), cell};
  }
  void DrawLine(fw::Surface& s, const RECT& clip, int x, int y, const fw::LogicalFont&, std::string_view bytes,
                COLORREF fg, COLORREF bg, bool opaque, int underlineAt) override {
    drawn.emplace_back(bytes);
    // Clips to both `clip` and the surface, so text may start at negative coordinates.
    auto put = [&](int px, int py, COLORREF c) {
      if (px >= clip.left && px < clip.right && py >= clip.top && py < clip.bottom && px >= 0 && py >= 0 &&
          px < s.width && py < s.height)
        s.Row(py)[px] = fw::PixelFromColor(c);
    };
    const int w = advance * static_cast<int>(bytes.size());
    // The background goes first, or it would wipe out the dots.
    if (opaque)
      for (int yy = y; yy < y + cell; ++yy)
        for (int xx = x; xx < x + w; ++xx) put(xx, yy, bg);
    for (std::size_t i = 0; i < bytes.size(); ++i) {
      // A space shows background only, and skips the underline below as well.
      if (bytes[i] == ' ') continue;
      const int cx = x + advance * static_cast<int>(i);
      if (bytes[i] == '#') {
        for (int yy = y; yy < y + cell; ++yy)
          for (int xx = cx; xx < cx + advance; ++xx) put(xx, yy, fg);
        continue;
      }
      // The four steps give offsets (2, 4), (3, 4), (2, 5) and (3, 5) in the cell.
      for (int d = 0; d < 4; ++d) put(cx + 2 + d % 2, y + 4 + d / 2, fg);
      if (static_cast<int>(i) == underlineAt)
        for (int xx = cx; xx < cx + advance; ++xx) put(xx, y + cell - 2, fg);
    }
  }
  int advance;
  int cell;
  fw::LogicalFont lastFont;
  // The bytes of each DrawLine call in order, recorded even when clipping hides all of them.
  std::vector<std::string> drawn;
};

}  // namespace gdi_test
