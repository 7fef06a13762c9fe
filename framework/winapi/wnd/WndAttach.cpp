// The framework's window over the user-interface thread: creation, the ties between a window and
// its object, and the message being handled for default processing.
#include "framework/wnd/Wnd.h"

#include "framework/wnd/WinApp.h"
#include "framework/wnd/WindowFunctions.h"

CWnd* CWnd::FromHandlePermanent(HWND hwnd) {
  CWinApp* app = AfxGetApp();
  return app ? app->Ui().Windows().WindowObject(hwnd) : nullptr;
}

BOOL CWnd::CreateEx(DWORD dwExStyle, LPCTSTR lpszClassName, LPCTSTR lpszWindowName, DWORD dwStyle, int x, int y,
                    int nWidth, int nHeight, HWND /*hWndParent*/, HMENU /*nIDorHMenu*/, void* /*lpParam*/) {
  CWinApp* app = AfxGetApp();
  if (!app) return FALSE;
  return app->Ui().Create(this, dwExStyle, lpszClassName, lpszWindowName, dwStyle, x, y, nWidth, nHeight);
}

HWND CWnd::Detach() {
  HWND h = m_hWnd;
  if (!h) return 0;
  if (CWinApp* app = AfxGetApp()) {
    if (fw::WindowRecord* rec = app->Ui().Windows().Find(h)) rec->wnd = nullptr;
    if (app->m_pMainWnd == this) app->m_pMainWnd = nullptr;
  }
  m_hWnd = 0;
  return h;
}

void CWnd::GetWindowText(CString& rString) const {
  rString.Empty();
  fw::WindowDriver* d = fw::WindowSystem();
  if (d && m_hWnd) d->GetWindowTitle(m_hWnd, &rString);
}

LRESULT CWnd::Default() {
  CWinApp* app = AfxGetApp();
  if (!app) return 0;
  const MSG& m = app->Ui().CurrentMessage();
  return DefWindowProc(m.message, m.wParam, m.lParam);
}
