// The framework's window: an object attached to one window of the window system, receiving that
// window's messages through its class's message map, with the platform's default processing for
// whatever a handler leaves to it.
#pragma once

#include "framework/core/CString.h"
#include "framework/core/Types.h"
#include "framework/wnd/CPoint.h"
#include "framework/wnd/MessageMap.h"
#include "framework/wnd/WindowConstants.h"

namespace fw {
class UiThread;
struct Win32WindowProcedure;
}  // namespace fw

class CWnd {
public:
  CWnd();
  virtual ~CWnd();
  CWnd(const CWnd&) = delete;
  CWnd& operator=(const CWnd&) = delete;

  HWND m_hWnd = 0;
  HWND GetSafeHwnd() const { return m_hWnd; }

  // The object attached to an own window, or nullptr.
  static CWnd* FromHandlePermanent(HWND hwnd);

  // Creates a window of a registered class (AfxRegisterWndClass) and attaches it. The parent and
  // menu are accepted for the platform's signature; on Linux this framework makes top-level
  // windows only, on Windows they go to the platform.
  virtual BOOL CreateEx(DWORD dwExStyle, LPCTSTR lpszClassName, LPCTSTR lpszWindowName, DWORD dwStyle, int x,
                        int y, int nWidth, int nHeight, HWND hWndParent, HMENU nIDorHMenu, void* lpParam = nullptr);
  // Sends WM_DESTROY and WM_NCDESTROY, then PostNcDestroy; the object may be gone on return.
  virtual BOOL DestroyWindow();
  // Lets go of the window without destroying it: the window no longer reaches this object.
  HWND Detach();

  BOOL PostMessage(UINT message, WPARAM wParam = 0, LPARAM lParam = 0);
  LRESULT SendMessage(UINT message, WPARAM wParam = 0, LPARAM lParam = 0);
  void SetWindowText(LPCTSTR lpszString);
  void GetWindowText(CString& rString) const;
  int GetWindowText(LPSTR lpszStringBuf, int nMaxCount) const;
  UINT_PTR SetTimer(UINT_PTR nIDEvent, UINT nElapse, TIMERPROC lpfnTimer);
  BOOL KillTimer(UINT_PTR nIDEvent);

  // Dispatch: the message map first, then DefWindowProc for a message no entry handles.
  virtual LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam);
  virtual LRESULT DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam);

protected:
  // The default processing of the message being handled now, as handlers call it.
  LRESULT Default();
  virtual BOOL OnWndMsg(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult);
  // Runs after the window's last message; the place where an object that owns itself deletes itself.
  virtual void PostNcDestroy();

  static const AFX_MSGMAP* GetThisMessageMap();
  virtual const AFX_MSGMAP* GetMessageMap() const;

  // The platform's handlers; each leaves the message to default processing.
  afx_msg void OnLButtonDown(UINT nFlags, CPoint point);
  afx_msg void OnLButtonUp(UINT nFlags, CPoint point);
  afx_msg void OnMButtonDown(UINT nFlags, CPoint point);
  afx_msg void OnRButtonDown(UINT nFlags, CPoint point);
  afx_msg void OnMouseMove(UINT nFlags, CPoint point);
  afx_msg BOOL OnMouseWheel(UINT nFlags, short zDelta, CPoint pt);
  afx_msg void OnKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags);
  afx_msg void OnKeyUp(UINT nChar, UINT nRepCnt, UINT nFlags);
  afx_msg void OnSysKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags);
  afx_msg BOOL OnSetCursor(CWnd* pWnd, UINT nHitTest, UINT message);
  afx_msg void OnSysCommand(UINT nID, LPARAM lParam);
  afx_msg void OnTimer(UINT_PTR nIDEvent);
  afx_msg void OnDestroy();
  afx_msg void OnClose();

private:
  // Each back end's dispatch delivers the last message and then PostNcDestroy.
  friend class fw::UiThread;
  friend struct fw::Win32WindowProcedure;
};

#include "framework/wnd/MessageThunks.h"
