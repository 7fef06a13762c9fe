// The generic screen-saver window.
#include "saver/SaverWnd.h"

#include "framework/gdi/Gdi.h"
#include "framework/wnd/WindowFunctions.h"

BEGIN_MESSAGE_MAP(CSaverWnd, CWnd)
  ON_WM_LBUTTONDOWN()
  ON_WM_MBUTTONDOWN()
  ON_WM_RBUTTONDOWN()
  ON_WM_KEYDOWN()
  ON_WM_MOUSEWHEEL()
  ON_WM_MOUSEMOVE()
  ON_WM_SETCURSOR()
  ON_WM_SYSCOMMAND()
  ON_WM_TIMER()
  ON_WM_DESTROY()
END_MESSAGE_MAP()

CSaverWnd::CSaverWnd() : m_hHost(0), m_nTimerId(0), m_nLastX(-1), m_nLastY(-1), m_bWindowed(FALSE) {}

BOOL CSaverWnd::CreateSaver() {
  LPCTSTR cls = AfxRegisterWndClass(0, nullptr, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)), nullptr);
  BOOL created;
  if (m_bWindowed) {
    // Not a popup: the window manager frames and places it, and nothing is grabbed.
    const int width = GetSystemMetrics(SM_CXSCREEN) * kWindowedPercent / 100;
    const int height = GetSystemMetrics(SM_CYSCREEN) * kWindowedPercent / 100;
    created = CreateEx(0, cls, "Gravnel", WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU | WS_VISIBLE, 0, 0, width, height,
                       0, nullptr);
    // It draws into itself as a preview draws into its host, so it ends when it is closed.
    if (created) m_hHost = m_hWnd;
  } else {
    DWORD style = m_hHost == 0 ? (WS_POPUP | WS_VISIBLE) : WS_POPUP;
    created = CreateEx(0, cls, "", style, 0, 0, GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN), 0,
                       nullptr);
  }
  if (!created) return FALSE;

  // A refused identifier is retried with the next one; a platform that refuses them all gets a
  // bounded number of tries, and a saver without its timer is no saver: the creation fails.
  for (m_nTimerId = 1; !SetTimer(m_nTimerId, kTickMs, nullptr); ++m_nTimerId) {
    if (m_nTimerId >= kTimerAttempts) {
      m_nTimerId = 0;
      // The window goes without reaching this object, which the caller then deletes.
      HWND h = Detach();
      ::DestroyWindow(h);
      return FALSE;
    }
  }
  return TRUE;
}

void CSaverWnd::Tick() {}

void CSaverWnd::PostNcDestroy() { delete this; }

void CSaverWnd::OnLButtonDown(UINT nFlags, CPoint point) {
  if (!m_bWindowed) PostMessage(WM_CLOSE);
  CWnd::OnLButtonDown(nFlags, point);
}

void CSaverWnd::OnMButtonDown(UINT nFlags, CPoint point) {
  if (!m_bWindowed) PostMessage(WM_CLOSE);
  CWnd::OnMButtonDown(nFlags, point);
}

void CSaverWnd::OnRButtonDown(UINT nFlags, CPoint point) {
  if (!m_bWindowed) PostMessage(WM_CLOSE);
  CWnd::OnRButtonDown(nFlags, point);
}

void CSaverWnd::OnKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags) {
  PostMessage(WM_CLOSE);
  CWnd::OnKeyDown(nChar, nRepCnt, nFlags);
}

BOOL CSaverWnd::OnMouseWheel(UINT nFlags, short zDelta, CPoint pt) {
  if (!m_bWindowed) PostMessage(WM_CLOSE);
  return CWnd::OnMouseWheel(nFlags, zDelta, pt);
}

void CSaverWnd::OnMouseMove(UINT nFlags, CPoint point) {
  // The first report is where the pointer happened to be when the saver appeared; only a later
  // change of position is the user moving the mouse.
  bool seen = m_nLastX != -1 || m_nLastY != -1;
  if (seen && !m_bWindowed && (point.x != m_nLastX || point.y != m_nLastY)) PostMessage(WM_CLOSE);
  m_nLastX = point.x;
  m_nLastY = point.y;
  CWnd::OnMouseMove(nFlags, point);
}

BOOL CSaverWnd::OnSetCursor(CWnd* pWnd, UINT nHitTest, UINT message) {
  if (!m_bWindowed) ::SetCursor(nullptr);
  return CWnd::OnSetCursor(pWnd, nHitTest, message);
}

void CSaverWnd::OnSysCommand(UINT nID, LPARAM lParam) {
  // The system asking to start the screen saver while it already runs changes nothing.
  if (nID == SC_SCREENSAVE) return;
  CWnd::OnSysCommand(nID, lParam);
}

void CSaverWnd::OnTimer(UINT_PTR nIDEvent) {
  Tick();
  CWnd::OnTimer(nIDEvent);
}

void CSaverWnd::OnDestroy() {
  CWnd::OnDestroy();
  if (m_nTimerId != 0) KillTimer(m_nTimerId);
}
