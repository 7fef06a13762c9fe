// A settings panel's preview area for the checks: a visible top-level window whose handle is
// printed as decimal ("host <hwnd>"), as the display settings pass it after "/P". It also watches
// the windows titled "GravnelPreview" (a preview's own, hidden, window, which only a Windows
// program can see) and prints "previews <hwnd>..." whenever that set changes. It stays until
// killed.
#include <windows.h>

#include <cstdio>
#include <string>
#include <vector>

namespace {

std::vector<HWND> g_previews;
bool g_reported = false;

BOOL CALLBACK CollectPreview(HWND wnd, LPARAM found) {
  char title[64] = {};
  GetWindowTextA(wnd, title, sizeof title);
  if (std::string(title) == "GravnelPreview") reinterpret_cast<std::vector<HWND>*>(found)->push_back(wnd);
  return TRUE;
}

void ReportPreviews() {
  std::vector<HWND> now;
  EnumWindows(CollectPreview, reinterpret_cast<LPARAM>(&now));
  if (g_reported && now == g_previews) return;
  g_previews = now;
  g_reported = true;
  std::printf("previews");
  for (HWND w : now) std::printf(" %llu", static_cast<unsigned long long>(reinterpret_cast<UINT_PTR>(w)));
  std::printf("\n");
  std::fflush(stdout);
}

LRESULT CALLBACK HostProc(HWND wnd, UINT msg, WPARAM wp, LPARAM lp) {
  if (msg == WM_TIMER) {
    ReportPreviews();
    return 0;
  }
  if (msg == WM_DESTROY) PostQuitMessage(0);
  return DefWindowProcA(wnd, msg, wp, lp);
}

}  // namespace

int main() {
  WNDCLASSA wc = {};
  wc.lpfnWndProc = HostProc;
  wc.hInstance = GetModuleHandleA(nullptr);
  wc.hbrBackground = static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH));
  wc.lpszClassName = "GravnelCheckHost";
  if (!RegisterClassA(&wc)) return 2;
  HWND host = CreateWindowExA(0, wc.lpszClassName, "Preview host", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 20, 20, 240, 180,
                              nullptr, nullptr, wc.hInstance, nullptr);
  if (!host) return 2;
  std::printf("host %llu\n", static_cast<unsigned long long>(reinterpret_cast<UINT_PTR>(host)));
  std::fflush(stdout);
  SetTimer(host, 1, 50, nullptr);
  MSG msg;
  while (GetMessageA(&msg, nullptr, 0, 0) > 0) {
    TranslateMessage(&msg);
    DispatchMessageA(&msg);
  }
  return 0;
}
