// render_text POINTS TEXT_COLOUR GROUND_COLOUR TEXT...: draws each text (in the ANSI code page)
// with the font the system uses, "ＭＳ Ｐゴシック" at POINTS points (or "<n>px": n pixels), in the text colour on the
// ground colour, and prints "text <width> <height>" (the text's extent) and then its pixels, a row
// per line, each as six hex digits RRGGBB. A colour is RRGGBB, or "btntext" or "btnface" for the
// colours a dialog's labels are drawn in; a first line "colours TEXT GROUND" says which. What a check compares a capture of the dialog (10
// points) or of a picture (12 points) with, pixel for pixel, smoothed edges included.
#include <windows.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

COLORREF Colour(const char* text) {
  if (std::strcmp(text, "btntext") == 0) return GetSysColor(COLOR_BTNTEXT);
  if (std::strcmp(text, "btnface") == 0) return GetSysColor(COLOR_BTNFACE);
  const unsigned long v = std::strtoul(text, nullptr, 16);
  return RGB((v >> 16) & 0xFF, (v >> 8) & 0xFF, v & 0xFF);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 4) return 2;
  HDC screen = GetDC(nullptr);
  const bool pixels = std::strstr(argv[1], "px") != nullptr;
  const int height = pixels ? -std::atoi(argv[1]) : -MulDiv(std::atoi(argv[1]), GetDeviceCaps(screen, LOGPIXELSY), 72);
  ReleaseDC(nullptr, screen);
  const COLORREF text = Colour(argv[2]), ground = Colour(argv[3]);
  HFONT font = CreateFontA(height, 0, 0, 0, FW_NORMAL, FALSE, FALSE, FALSE, DEFAULT_CHARSET, OUT_DEFAULT_PRECIS,
                           CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY, DEFAULT_PITCH,
                           "\x82\x6c\x82\x72\x20\x82\x6f\x83\x53\x83\x56\x83\x62\x83\x4e");
  if (!font) return 2;
  HDC dc = CreateCompatibleDC(nullptr);
  HGDIOBJ oldFont = SelectObject(dc, font);
  HBRUSH groundBrush = CreateSolidBrush(ground);
  std::printf("colours %02X%02X%02X %02X%02X%02X\n", GetRValue(text), GetGValue(text), GetBValue(text),
              GetRValue(ground), GetGValue(ground), GetBValue(ground));
  for (int i = 4; i < argc; ++i) {
    const int length = static_cast<int>(std::strlen(argv[i]));
    SIZE size = {};
    GetTextExtentPoint32A(dc, argv[i], length, &size);
    if (size.cx <= 0 || size.cy <= 0) return 3;
    BITMAPINFO info = {};
    info.bmiHeader.biSize = sizeof info.bmiHeader;
    info.bmiHeader.biWidth = size.cx;
    info.bmiHeader.biHeight = -size.cy;  // top row first
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    void* bits = nullptr;
    HBITMAP bitmap = CreateDIBSection(dc, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    if (!bitmap) return 2;
    HGDIOBJ oldBitmap = SelectObject(dc, bitmap);
    RECT all = {0, 0, size.cx, size.cy};
    FillRect(dc, &all, groundBrush);
    SetTextColor(dc, text);
    SetBkColor(dc, ground);
    TextOutA(dc, 0, 0, argv[i], length);
    GdiFlush();
    std::printf("text %ld %ld\n", size.cx, size.cy);
    const DWORD* px = static_cast<const DWORD*>(bits);  // a DIB's pixel is 0x00RRGGBB
    for (int y = 0; y < size.cy; ++y) {
      for (int x = 0; x < size.cx; ++x) std::printf("%06lX", px[y * size.cx + x] & 0xFFFFFF);
      std::printf("\n");
    }
    SelectObject(dc, oldBitmap);
    DeleteObject(bitmap);
  }
  SelectObject(dc, oldFont);
  DeleteDC(dc);
  DeleteObject(font);
  DeleteObject(groundBrush);
  std::fflush(stdout);
  return 0;
}
