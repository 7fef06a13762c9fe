// read_dialog CAPTION: waits (up to a minute) for the top-level dialog of that caption (UTF-8) in
// another process and prints what a user would meet in it, read through the Unicode functions:
//   dpi <LOGPIXELSY of the screen>
//   screen <width> <height>
//   dialog <left> <top> <right> <bottom>          its window on the screen
//   client <left> <top> <right> <bottom>          its client area on the screen
//   icon <big> <small>                            1 where WM_GETICON gives an icon, else 0 (Wine
//                                                 answers 0 to another process)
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

BOOL CALLBACK AddControl(HWND control, LPARAM report) {
  wchar_t text[512] = {};
  GetWindowTextW(control, text, 512);
  RECT r;
  GetWindowRect(control, &r);
  char line[1400];
  std::snprintf(line, sizeof line, "control %d %ld %ld %ld %ld %s\n", GetDlgCtrlID(control), r.left, r.top, r.right,
                r.bottom, Hex(text).c_str());
  *reinterpret_cast<std::string*>(report) += line;
  return TRUE;
}

std::string Report(HWND dialog) {
  std::string out;
  char line[200];
  HDC screen = GetDC(nullptr);
  std::snprintf(line, sizeof line, "dpi %d\nscreen %d %d\n", GetDeviceCaps(screen, LOGPIXELSY),
                GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN));
  ReleaseDC(nullptr, screen);
  out += line;
  RECT w, c;
  GetWindowRect(dialog, &w);
  GetClientRect(dialog, &c);
  MapWindowPoints(dialog, nullptr, reinterpret_cast<POINT*>(&c), 2);
  const LRESULT big = SendMessageW(dialog, WM_GETICON, ICON_BIG, 0);
  const LRESULT small = SendMessageW(dialog, WM_GETICON, ICON_SMALL, 0);
  std::snprintf(line, sizeof line, "dialog %ld %ld %ld %ld\nclient %ld %ld %ld %ld\nicon %d %d\n", w.left, w.top,
                w.right, w.bottom, c.left, c.top, c.right, c.bottom, big != 0, small != 0);
  out += line;
  EnumChildWindows(dialog, &AddControl, reinterpret_cast<LPARAM>(&out));
  return out;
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
  // What the dialog is once it has settled: the same twice in a row (its controls get their last
  // texts and places while it comes up).
  std::string report = Report(dialog), previous;
  for (int i = 0; i < 100 && report != previous; ++i) {
    Sleep(100);
    previous = report;
    report = Report(dialog);
  }
  std::fputs(report.c_str(), stdout);
  std::fflush(stdout);
  return 0;
}
