// The framework's window over a real window of the platform. The classes AfxRegisterWndClass
// registers send every message of their windows to the object tied to the window, whose message
// map has it first; what no entry handles goes to the platform's DefWindowProcA.
#include "framework/wnd/Wnd.h"

#include <cstdio>
#include <cstring>
#include <set>
#include <string>
#include <vector>

#include "framework/drivers/win32/Win32Wnd.h"
#include "framework/wnd/WinApp.h"
#include "framework/wnd/WindowFunctions.h"

namespace {

struct Tie {
  HWND hwnd;
  CWnd* wnd;  // not owned
};

// This process's windows that have an object: a handful at most. Never destroyed, so that an
// object that goes at the process's end still finds it.
std::vector<Tie>& Ties() {
  static auto* ties = new std::vector<Tie>;
  return *ties;
}

CWnd* Find(HWND hwnd) {
  for (const Tie& t : Ties())
    if (t.hwnd == hwnd) return t.wnd;
  return nullptr;
}

void Untie(HWND hwnd) {
  std::vector<Tie>& ties = Ties();
  for (auto it = ties.begin(); it != ties.end(); ++it) {
    if (it->hwnd == hwnd) {
      ties.erase(it);
      return;
    }
  }
}

// The object whose CreateEx is in the platform's CreateWindowExA, and the class it asked for.
CWnd* g_creating = nullptr;
LPCTSTR g_creatingClass = nullptr;
// The message being handled now, for Default().
MSG g_current{};

// Ties the window being created to its object before the window's first message, as the
// platform's class library does: this is the one moment that names exactly that window.
LRESULT CALLBACK TieOnCreation(int code, WPARAM wParam, LPARAM lParam) {
  if (code == HCBT_CREATEWND && g_creating && !g_creating->m_hWnd) {
    HWND hwnd = reinterpret_cast<HWND>(wParam);
    char cls[128];
    // Another window the platform makes on the way (an input method's) is not this one, and a
    // class that is none of AfxRegisterWndClass's never reaches the object.
    const std::size_t prefix = sizeof fw::win32::kClassPrefix - 1;
    if (::GetClassNameA(hwnd, cls, sizeof cls) > 0 && std::strncmp(cls, fw::win32::kClassPrefix, prefix) == 0 &&
        ::lstrcmpiA(cls, g_creatingClass) == 0) {
      g_creating->m_hWnd = hwnd;
      Ties().push_back(Tie{hwnd, g_creating});
    }
  }
  return ::CallNextHookEx(nullptr, code, wParam, lParam);
}

}  // namespace

namespace fw {

struct Win32WindowProcedure {
  static LRESULT CALLBACK Proc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    CWnd* wnd = Find(hwnd);
    if (!wnd) return ::DefWindowProcA(hwnd, message, wParam, lParam);
    const MSG saved = g_current;
    g_current = MSG{hwnd, message, wParam, lParam, 0, {}};
    // The object may delete itself inside the handler; nothing of it is touched afterwards
    // unless it is still tied to the window.
    const LRESULT result = wnd->WindowProc(message, wParam, lParam);
    g_current = saved;
    if (message == WM_NCDESTROY && Find(hwnd) == wnd) LastMessage(hwnd, wnd);
    return result;
  }

  static void LastMessage(HWND hwnd, CWnd* wnd) {
    Untie(hwnd);
    wnd->m_hWnd = nullptr;
    CWinApp* app = AfxGetApp();
    if (app && app->m_pMainWnd == wnd) {
      app->m_pMainWnd = nullptr;
      AfxPostQuitMessage(0);
    }
    // A window the platform destroys while it is still being made is a failed CreateEx: its
    // object stays the caller's to delete.
    if (wnd != g_creating) wnd->PostNcDestroy();
  }
};

}  // namespace fw

CWnd* CWnd::FromHandlePermanent(HWND hwnd) { return hwnd ? Find(hwnd) : nullptr; }

BOOL CWnd::CreateEx(DWORD dwExStyle, LPCTSTR lpszClassName, LPCTSTR lpszWindowName, DWORD dwStyle, int x, int y,
                    int nWidth, int nHeight, HWND hWndParent, HMENU nIDorHMenu, void* lpParam) {
  // A class named by its atom is none of AfxRegisterWndClass's.
  if (m_hWnd || !lpszClassName || IS_INTRESOURCE(lpszClassName)) return FALSE;
  HHOOK hook = ::SetWindowsHookExA(WH_CBT, &TieOnCreation, nullptr, ::GetCurrentThreadId());
  if (!hook) return FALSE;
  CWnd* outer = g_creating;
  LPCTSTR outerClass = g_creatingClass;
  g_creating = this;
  g_creatingClass = lpszClassName;
  HWND hwnd = ::CreateWindowExA(dwExStyle, lpszClassName, lpszWindowName ? lpszWindowName : "", dwStyle, x, y,
                                nWidth, nHeight, hWndParent, nIDorHMenu, ::GetModuleHandleA(nullptr), lpParam);
  g_creating = outer;
  g_creatingClass = outerClass;
  ::UnhookWindowsHookEx(hook);
  if (!hwnd) {
    if (m_hWnd) Detach();
    return FALSE;
  }
  if (m_hWnd != hwnd) {
    // Not a class of AfxRegisterWndClass's: the window would never reach this object.
    ::DestroyWindow(hwnd);
    return FALSE;
  }
  // An instance that has lost its display role to a newer one closes the windows it makes after.
  if (fw::win32::LostDisplayRole()) ::PostMessageA(hwnd, WM_CLOSE, 0, 0);
  return TRUE;
}

HWND CWnd::Detach() {
  HWND hwnd = m_hWnd;
  if (!hwnd) return nullptr;
  Untie(hwnd);
  CWinApp* app = AfxGetApp();
  if (app && app->m_pMainWnd == this) app->m_pMainWnd = nullptr;
  m_hWnd = nullptr;
  return hwnd;
}

void CWnd::GetWindowText(CString& rString) const {
  rString.Empty();
  if (!m_hWnd) return;
  const int length = ::GetWindowTextLengthA(m_hWnd);
  if (length <= 0) return;
  std::string buffer(static_cast<std::size_t>(length) + 1, '\0');
  const int copied = ::GetWindowTextA(m_hWnd, buffer.data(), length + 1);
  rString = CString(buffer.data(), copied > 0 ? copied : 0);
}

LRESULT CWnd::Default() { return DefWindowProc(g_current.message, g_current.wParam, g_current.lParam); }

LPCTSTR AfxRegisterWndClass(UINT nClassStyle, HCURSOR hCursor, HBRUSH hbrBackground, HICON hIcon) {
  char name[128];
  std::snprintf(name, sizeof name, "%s%X:%p:%p:%p", fw::win32::kClassPrefix, nClassStyle, static_cast<void*>(hCursor),
                static_cast<void*>(hbrBackground), static_cast<void*>(hIcon));
  // The names handed out, which stay valid for the life of the process.
  static auto* registered = new std::set<std::string>;
  if (auto it = registered->find(name); it != registered->end()) return it->c_str();
  HINSTANCE instance = ::GetModuleHandleA(nullptr);
  WNDCLASSA cls{};
  if (!::GetClassInfoA(instance, name, &cls)) {
    cls.style = nClassStyle;
    cls.lpfnWndProc = &fw::Win32WindowProcedure::Proc;
    cls.hInstance = instance;
    cls.hIcon = hIcon;
    cls.hCursor = hCursor;
    cls.hbrBackground = hbrBackground;
    cls.lpszClassName = name;
    if (!::RegisterClassA(&cls)) return nullptr;
  }
  return registered->insert(name).first->c_str();
}

namespace fw::win32 {

void DestroyOwnWindows() {
  // Each destruction unties a window: the handles are taken first.
  std::vector<HWND> handles;
  for (const Tie& t : Ties()) handles.push_back(t.hwnd);
  for (HWND hwnd : handles)
    if (Find(hwnd)) ::DestroyWindow(hwnd);
}

}  // namespace fw::win32
