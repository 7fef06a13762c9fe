// The framework's window on every platform: destruction, message-map dispatch, default
// processing and the calls that forward to the window system's plain functions.
#include "framework/wnd/Wnd.h"

#include "framework/wnd/WindowFunctions.h"

// Connects a window object to the window system in both directions. Outgoing calls pass m_hWnd to
// the plain function of the same purpose. Incoming messages enter at WindowProc, which offers them
// to the class's message maps through OnWndMsg and falls back to DefWindowProc.
CWnd::CWnd() = default;

CWnd::~CWnd() {
  // An object deleted while its window lives (not the self-deleting path): the window goes too,
  // without reaching this half-destroyed object.
  if (m_hWnd) {
    // Detach comes first because messages sent during destruction would otherwise arrive here when
    // the derived part is already gone and virtual calls reach only CWnd's own versions.
    HWND h = Detach();
    ::DestroyWindow(h);
  }
}

BOOL CWnd::DestroyWindow() { return m_hWnd ? ::DestroyWindow(m_hWnd) : FALSE; }

BOOL CWnd::PostMessage(UINT message, WPARAM wParam, LPARAM lParam) {
  return ::PostMessageA(m_hWnd, message, wParam, lParam);
}

LRESULT CWnd::SendMessage(UINT message, WPARAM wParam, LPARAM lParam) {
  return ::SendMessageA(m_hWnd, message, wParam, lParam);
}

void CWnd::SetWindowText(LPCTSTR lpszString) { ::SetWindowTextA(m_hWnd, lpszString); }

int CWnd::GetWindowText(LPSTR lpszStringBuf, int nMaxCount) const {
  return ::GetWindowTextA(m_hWnd, lpszStringBuf, nMaxCount);
}

UINT_PTR CWnd::SetTimer(UINT_PTR nIDEvent, UINT nElapse, TIMERPROC lpfnTimer) {
  return ::SetTimer(m_hWnd, nIDEvent, nElapse, lpfnTimer);
}

BOOL CWnd::KillTimer(UINT_PTR nIDEvent) { return ::KillTimer(m_hWnd, nIDEvent); }

LRESULT CWnd::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  LRESULT result = 0;
  // The return value of OnWndMsg decides, not the result: a handler that answers 0 still keeps the
  // message from default processing.
  if (!OnWndMsg(message, wParam, lParam, &result)) result = DefWindowProc(message, wParam, lParam);
  return result;
}

LRESULT CWnd::DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  return ::DefWindowProcA(m_hWnd, message, wParam, lParam);
}

BOOL CWnd::OnWndMsg(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult) {
  // Walks from the most derived class's map towards CWnd's, so a derived entry hides a base entry
  // for the same message.
  for (const AFX_MSGMAP* map = GetMessageMap(); map; map = map->pfnGetBaseMap ? map->pfnGetBaseMap() : nullptr) {
    // Message number 0 ends a table, so every table needs that last entry, and message 0 itself
    // can have no handler.
    for (const AFX_MSGMAP_ENTRY* e = map->lpEntries; e->nMessage != 0; ++e) {
      if (e->nMessage == message) {
        *pResult = e->pfn(this, wParam, lParam);
        return TRUE;
      }
    }
  }
  return FALSE;
}

void CWnd::PostNcDestroy() {}

const AFX_MSGMAP* CWnd::GetThisMessageMap() {
  // Only the end entry, and no base map: the walk in OnWndMsg stops here. Static storage keeps the
  // returned pointer valid.
  static const AFX_MSGMAP_ENTRY entries[] = {{0, nullptr}};
  static const AFX_MSGMAP map = {nullptr, &entries[0]};
  return &map;
}

const AFX_MSGMAP* CWnd::GetMessageMap() const { return GetThisMessageMap(); }

// The arguments are not passed on, so a caller that changes them does not change what Default is
// given.
void CWnd::OnLButtonDown(UINT, CPoint) { Default(); }
void CWnd::OnLButtonUp(UINT, CPoint) { Default(); }
void CWnd::OnMButtonDown(UINT, CPoint) { Default(); }
void CWnd::OnRButtonDown(UINT, CPoint) { Default(); }
void CWnd::OnMouseMove(UINT, CPoint) { Default(); }
BOOL CWnd::OnMouseWheel(UINT, short, CPoint) { return static_cast<BOOL>(Default()); }
void CWnd::OnKeyDown(UINT, UINT, UINT) { Default(); }
void CWnd::OnKeyUp(UINT, UINT, UINT) { Default(); }
void CWnd::OnSysKeyDown(UINT, UINT, UINT) { Default(); }
BOOL CWnd::OnSetCursor(CWnd*, UINT, UINT) { return static_cast<BOOL>(Default()); }
void CWnd::OnSysCommand(UINT, LPARAM) { Default(); }
void CWnd::OnTimer(UINT_PTR) { Default(); }
void CWnd::OnDestroy() { Default(); }
void CWnd::OnClose() { Default(); }
