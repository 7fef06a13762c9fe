// The window system's plain functions, over the application's user-interface thread and driver.
#include "framework/wnd/WindowFunctions.h"

#include <algorithm>
#include <cstring>

#include "framework/winapi/wnd/WindowDriver.h"
#include "framework/wnd/WinApp.h"
#include "framework/wnd/WindowConstants.h"
#include "framework/wnd/Wnd.h"

namespace fw {

WindowDriver* WindowSystem() {
  CWinApp* app = AfxGetApp();
  return app ? app->GetPlatform().windows : nullptr;
}

}  // namespace fw

namespace {

fw::UiThread* Ui() {
  CWinApp* app = AfxGetApp();
  return app ? &app->Ui() : nullptr;
}

}  // namespace

BOOL PostMessageA(HWND hWnd, UINT Msg, WPARAM wParam, LPARAM lParam) {
  fw::UiThread* ui = Ui();
  fw::WindowDriver* d = fw::WindowSystem();
  if (!ui || !d || !hWnd) return FALSE;
  if (ui->Windows().Find(hWnd)) {
    MSG m{hWnd, Msg, wParam, lParam, static_cast<DWORD>(ui->NowMs()), {}};
    return ui->Queue().Post(m) ? TRUE : FALSE;
  }
  if (Msg == WM_CLOSE) return d->PostCloseToForeignWindow(hWnd) ? TRUE : FALSE;
  return FALSE;
}

LRESULT SendMessageA(HWND hWnd, UINT Msg, WPARAM wParam, LPARAM lParam) {
  fw::UiThread* ui = Ui();
  return ui ? ui->Send(hWnd, Msg, wParam, lParam) : 0;
}

void PostQuitMessage(int nExitCode) { AfxPostQuitMessage(nExitCode); }

LRESULT DefWindowProcA(HWND hWnd, UINT Msg, WPARAM wParam, LPARAM lParam) {
  switch (Msg) {
    case WM_CLOSE:
      DestroyWindow(hWnd);
      return 0;
    case WM_SYSCOMMAND:
      switch (static_cast<UINT>(wParam) & 0xFFF0) {
        case SC_CLOSE:
          SendMessageA(hWnd, WM_CLOSE, 0, 0);
          break;
        case SC_SCREENSAVE:
          if (fw::WindowDriver* d = fw::WindowSystem()) d->ActivateScreenSaver();
          break;
        default:
          break;
      }
      return 0;
    case WM_SYSKEYDOWN:
      // Alt+F4 is the platform's close command; every other system key does nothing here.
      if (wParam == VK_F4 && (HIWORD(static_cast<std::uintptr_t>(lParam)) & KF_ALTDOWN))
        SendMessageA(hWnd, WM_SYSCOMMAND, SC_CLOSE, 0);
      return 0;
    case WM_TIMER:
      if (lParam) {
        auto proc = reinterpret_cast<TIMERPROC>(lParam);
        fw::UiThread* ui = Ui();
        proc(hWnd, WM_TIMER, wParam, ui ? static_cast<DWORD>(ui->NowMs()) : 0);
      }
      return 0;
    default:
      return 0;
  }
}

BOOL DestroyWindow(HWND hWnd) {
  fw::UiThread* ui = Ui();
  return ui ? ui->Destroy(hWnd) : FALSE;
}

BOOL IsWindow(HWND hWnd) {
  fw::UiThread* ui = Ui();
  return ui && ui->Windows().Find(hWnd) ? TRUE : FALSE;
}

UINT_PTR SetTimer(HWND hWnd, UINT_PTR nIDEvent, UINT uElapse, TIMERPROC lpTimerFunc) {
  fw::UiThread* ui = Ui();
  fw::WindowDriver* d = fw::WindowSystem();
  if (!ui || !d || !ui->Windows().Find(hWnd)) return 0;
  if (!d->CanAddTimer(hWnd, nIDEvent)) return 0;
  if (!ui->Timers().Set(hWnd, nIDEvent, uElapse, lpTimerFunc, ui->NowMs())) return 0;
  // An identifier of 0 is valid for a window timer, yet 0 means failure: the platform answers 1.
  return nIDEvent ? nIDEvent : 1;
}

BOOL KillTimer(HWND hWnd, UINT_PTR uIDEvent) {
  fw::UiThread* ui = Ui();
  return ui && ui->Timers().Kill(hWnd, uIDEvent) ? TRUE : FALSE;
}

int GetSystemMetrics(int nIndex) {
  fw::WindowDriver* d = fw::WindowSystem();
  if (!d) return 0;
  switch (nIndex) {
    case SM_CXSCREEN: return d->PrimaryScreenSize().cx;
    case SM_CYSCREEN: return d->PrimaryScreenSize().cy;
    default: return 0;
  }
}

HCURSOR SetCursor(HCURSOR hCursor) {
  fw::UiThread* ui = Ui();
  fw::WindowDriver* d = fw::WindowSystem();
  if (!ui || !d) return nullptr;
  HCURSOR previous = ui->Cursor();
  ui->Cursor() = hCursor;
  d->SetPointerVisible(hCursor != nullptr);
  return previous;
}

BOOL SetWindowTextA(HWND hWnd, LPCSTR lpString) {
  fw::UiThread* ui = Ui();
  fw::WindowDriver* d = fw::WindowSystem();
  if (!ui || !d || !ui->Windows().Find(hWnd)) return FALSE;
  d->SetWindowTitle(hWnd, CString(lpString));
  return TRUE;
}

int GetWindowTextA(HWND hWnd, LPSTR lpString, int nMaxCount) {
  if (!lpString || nMaxCount <= 0) return 0;
  lpString[0] = '\0';
  fw::WindowDriver* d = fw::WindowSystem();
  CString title;
  if (!d || !hWnd || !d->GetWindowTitle(hWnd, &title)) return 0;
  // A title is a C string to the caller: it ends at its first NUL.
  int n = std::min<int>(static_cast<int>(std::strlen(static_cast<LPCTSTR>(title))), nMaxCount - 1);
  std::memcpy(lpString, static_cast<LPCTSTR>(title), static_cast<std::size_t>(n));
  lpString[n] = '\0';
  return n;
}

BOOL GetClientRect(HWND hwnd, RECT* rect) {
  if (rect == nullptr) return FALSE;
  *rect = RECT{};
  fw::WindowDriver* d = fw::WindowSystem();
  SIZE size{};
  if (d == nullptr || !d->GetClientSize(hwnd, &size)) return FALSE;
  *rect = RECT{0, 0, size.cx, size.cy};
  return TRUE;
}

HWND FindWindowA(LPCSTR lpClassName, LPCSTR lpWindowName) {
  fw::UiThread* ui = Ui();
  fw::WindowDriver* d = fw::WindowSystem();
  if (!ui || !d) return 0;
  for (HWND h = d->FirstTopLevelWindow(); h; h = d->NextTopLevelWindow(h)) {
    if (lpClassName) {
      // Only this process's windows have a class known here.
      fw::WindowRecord* rec = ui->Windows().Find(h);
      if (!rec || !(rec->className == lpClassName)) continue;
    }
    if (lpWindowName) {
      CString title;
      if (!d->GetWindowTitle(h, &title) || !(title == lpWindowName)) continue;
    }
    return h;
  }
  return 0;
}

BOOL AfxClaimDisplayRole(LPCSTR role) {
  fw::WindowDriver* d = fw::WindowSystem();
  if (!d || !role || !*role) return FALSE;
  return d->ClaimRole(CString(role)) ? TRUE : FALSE;
}

BOOL AfxHoldsDisplayRole(LPCSTR role) {
  fw::WindowDriver* d = fw::WindowSystem();
  if (!d || !role || !*role) return FALSE;
  return d->HoldsRole(CString(role)) ? TRUE : FALSE;
}

HWND GetWindow(HWND hWnd, UINT uCmd) {
  fw::WindowDriver* d = fw::WindowSystem();
  if (!d) return 0;
  switch (uCmd) {
    case GW_HWNDFIRST: return d->FirstTopLevelWindow();
    case GW_HWNDNEXT: return hWnd ? d->NextTopLevelWindow(hWnd) : 0;
    default: return 0;
  }
}

LPCTSTR AfxRegisterWndClass(UINT nClassStyle, HCURSOR hCursor, HBRUSH hbrBackground, HICON hIcon) {
  fw::UiThread* ui = Ui();
  if (!ui) return nullptr;
  return ui->Classes().Register(fw::WndClass{nClassStyle, hCursor, hbrBackground, hIcon});
}
