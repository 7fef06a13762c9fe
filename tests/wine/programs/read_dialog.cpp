// read_dialog CAPTION: waits (up to a minute) for the top-level dialog of that caption (UTF-8) in
// another process and prints what a user would meet in it, read through the Unicode functions:
//   dpi <LOGPIXELSY of the screen>
//   screen <width> <height>
//   dialog <left> <top> <right> <bottom>          its window on the screen
//   client <left> <top> <right> <bottom>          its client area on the screen
//   icon <big> <small>                            1 where WM_GETICON gives an icon, else 0
//   control <id> <left> <top> <right> <bottom> <text as UTF-8 in hex>   each child, in Z order
// Exit status 1 when no such dialog came.
#include <windows.h>

#include <cstdio>
#include <string>

namespace {

std::wstring Wide(const char* utf8) {
  const int n = MultiByteToWideChar(CP_UTF8, 0, utf8, -1, nullptr, 0);
  std::wstring out(n > 0 ? n : 1, L'\0');
  MultiByteToWideChar(CP_UTF8, 0, utf8, -1, out.data(), n);
  out.resize(out.size() - 1);
  return out;
}

std::string Hex(const std::wstring& text) {
  const int n = WideCharToMultiByte(CP_UTF8, 0, text.c_str(), static_cast<int>(text.size()), nullptr, 0, nullptr, nullptr);
  std::string utf8(n, '\0');
  WideCharToMultiByte(CP_UTF8, 0, text.c_str(), static_cast<int>(text.size()), utf8.data(), n, nullptr, nullptr);
  std::string hex;
  char b[3];
  for (unsigned char c : utf8) std::snprintf(b, sizeof b, "%02X", c), hex += b;
  return hex.empty() ? "-" : hex;
}

BOOL CALLBACK PrintControl(HWND control, LPARAM) {
  wchar_t text[512] = {};
  GetWindowTextW(control, text, 512);
  RECT r;
  GetWindowRect(control, &r);
  std::printf("control %d %ld %ld %ld %ld %s\n", GetDlgCtrlID(control), r.left, r.top, r.right, r.bottom,
              Hex(text).c_str());
  return TRUE;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) return 2;
  const std::wstring caption = Wide(argv[1]);
  HWND dialog = nullptr;
  for (int i = 0; i < 600 && !(dialog && IsWindowVisible(dialog)); ++i) {
    dialog = FindWindowW(L"#32770", caption.c_str());
    if (!(dialog && IsWindowVisible(dialog))) Sleep(100);
  }
  if (!dialog) return 1;
  Sleep(200);  // its first paint and the last settings of its controls
  HDC screen = GetDC(nullptr);
  std::printf("dpi %d\n", GetDeviceCaps(screen, LOGPIXELSY));
  ReleaseDC(nullptr, screen);
  std::printf("screen %d %d\n", GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN));
  RECT w, c;
  GetWindowRect(dialog, &w);
  GetClientRect(dialog, &c);
  MapWindowPoints(dialog, nullptr, reinterpret_cast<POINT*>(&c), 2);
  std::printf("dialog %ld %ld %ld %ld\n", w.left, w.top, w.right, w.bottom);
  std::printf("client %ld %ld %ld %ld\n", c.left, c.top, c.right, c.bottom);
  const LRESULT big = SendMessageW(dialog, WM_GETICON, ICON_BIG, 0);
  const LRESULT small = SendMessageW(dialog, WM_GETICON, ICON_SMALL, 0);
  std::printf("icon %d %d\n", big != 0, small != 0);
  EnumChildWindows(dialog, &PrintControl, 0);
  std::fflush(stdout);
  return 0;
}
