// The preview's drawing, in one process: under Wine a window shows only what its own process
// draws, so this program is both the settings panel and the saver. It creates a host window,
// starts the application as "gravnel.scr /P <host>" would, and from a timer of its own reads the
// host's client area once the picture's background colour (the argument, RRGGBB) is there. It
// prints "host <width> <height>" and a row per pixel row (each pixel RRGGBB), destroys the host,
// and counts its ticks until the application's loop has ended ("ended after <n> ticks"). Exit 0
// only when the host showed the background colour and the loop ended.
//
// The framework's headers first: they bring in <windows.h> the way the framework needs it.
#include "app/SaverApp.h"
#include "framework/drivers/win32/Win32DialogDriver.h"

#include <windows.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

CSaverApp theApp;

namespace {

// Generous: the first picture is due on the preview's first tick.
constexpr int kTicksToDraw = 200;
constexpr int kTicksToEnd = 100;

HWND g_host = nullptr;
COLORREF g_ground = 0;
int g_ticks = 0;
int g_ticksSinceHostGone = -1;
bool g_shown = false;

COLORREF FromRgbText(const char* text) {
  const unsigned long v = std::strtoul(text, nullptr, 16);
  return RGB((v >> 16) & 0xFF, (v >> 8) & 0xFF, v & 0xFF);
}

void PrintClientArea() {
  RECT client = {};
  GetClientRect(g_host, &client);
  HDC dc = GetDC(g_host);
  std::printf("host %ld %ld\n", client.right, client.bottom);
  std::string row;
  for (int y = 0; y < client.bottom; ++y) {
    row.clear();
    for (int x = 0; x < client.right; ++x) {
      const COLORREF c = GetPixel(dc, x, y);
      char rgb[8];
      std::snprintf(rgb, sizeof rgb, "%02X%02X%02X", GetRValue(c), GetGValue(c), GetBValue(c));
      row += rgb;
    }
    std::printf("%s\n", row.c_str());
  }
  ReleaseDC(g_host, dc);
  std::fflush(stdout);
}

// The host's own timer: waits for the picture, then takes the host away.
LRESULT CALLBACK HostProc(HWND wnd, UINT msg, WPARAM wp, LPARAM lp) {
  if (msg == WM_TIMER && wp == 1) {
    ++g_ticks;
    HDC dc = GetDC(wnd);
    g_shown = GetPixel(dc, 0, 0) == g_ground;
    ReleaseDC(wnd, dc);
    if (g_shown) PrintClientArea();
    else if (g_ticks < kTicksToDraw) return 0;
    else std::printf("the host never showed the background colour\n");
    KillTimer(wnd, 1);
    DestroyWindow(wnd);
    g_ticksSinceHostGone = 0;
    return 0;
  }
  return DefWindowProcA(wnd, msg, wp, lp);
}

// A thread timer, which outlives the host: the application's loop must end within a few ticks.
void CALLBACK CountTick(HWND, UINT, UINT_PTR, DWORD) {
  if (g_ticksSinceHostGone < 0) return;
  if (++g_ticksSinceHostGone > kTicksToEnd) {
    std::printf("the preview did not end after its host had gone\n");
    std::fflush(stdout);
    ExitProcess(4);
  }
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: preview_in_process GROUND_RRGGBB\n");
    return 2;
  }
  g_ground = FromRgbText(argv[1]);

  WNDCLASSA wc = {};
  wc.lpfnWndProc = HostProc;
  wc.hInstance = GetModuleHandleA(nullptr);
  wc.hbrBackground = static_cast<HBRUSH>(GetStockObject(GRAY_BRUSH));
  wc.lpszClassName = "GravnelCheckInProcessHost";
  if (!RegisterClassA(&wc)) return 2;
  g_host = CreateWindowExA(0, wc.lpszClassName, "Preview host", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 20, 20, 240, 180,
                           nullptr, nullptr, wc.hInstance, nullptr);
  if (!g_host) return 2;
  SetTimer(g_host, 1, 100, nullptr);
  SetTimer(nullptr, 0, 100, CountTick);

  // As the entry point does for "gravnel.scr /P <host>".
  CWinApp* app = AfxGetApp();
  app->SetCommandLine(std::vector<std::string>{
      "gravnel.scr", "/P", std::to_string(static_cast<unsigned long long>(reinterpret_cast<UINT_PTR>(g_host)))});
  if (!app->InitApplication()) return 3;
  fw::Win32DialogDriver dialogs;
  app->SetPlatform(fw::Platform{nullptr, &dialogs, nullptr});
  const int code = app->RunApplication();
  app->SetPlatform(fw::Platform{});
  std::printf("ended after %d ticks with %d\n", g_ticksSinceHostGone, code);
  std::fflush(stdout);
  if (g_ticksSinceHostGone < 0) {
    std::printf("the application's loop ended while the host was still there\n");
    return 5;
  }
  return g_shown ? 0 : 1;
}
