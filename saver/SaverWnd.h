// The generic screen-saver window: borderless, the size of the primary screen, black, no
// cursor; a 100 ms timer that calls Tick, and any key, button, wheel turn or mouse movement
// closes it. In preview mode it stays hidden and only drives the timer. As an ordinary window of
// its own (for trying the show) it is its own host: a key or closing it ends it, the mouse does not.
#pragma once

#include "framework/wnd/Wnd.h"

class CSaverWnd : public CWnd {
public:
  CSaverWnd();

  HWND m_hHost;       // preview host window; 0 = full-screen saver
  UINT m_nTimerId;    // identifier of the running timer; 0 = none
  int m_nLastX;       // last mouse position seen; -1 = none yet
  int m_nLastY;
  BOOL m_bWindowed;   // an ordinary, framed window that the window manager places

  // How many identifiers CreateSaver tries before it gives up on a timer and fails.
  static constexpr UINT kTimerAttempts = 16;
  static constexpr UINT kTickMs = 100;
  // The windowed show's share of the screen, in each direction.
  static constexpr int kWindowedPercent = 60;

protected:
  void PostNcDestroy() override;

public:
  // Creates the window and starts the timer; FALSE when either cannot be had (then there is no
  // window, and the caller deletes the object).
  virtual BOOL CreateSaver();
  // One timer period; the show does its work here.
  virtual void Tick();

protected:
  afx_msg void OnLButtonDown(UINT nFlags, CPoint point);
  afx_msg void OnMButtonDown(UINT nFlags, CPoint point);
  afx_msg void OnRButtonDown(UINT nFlags, CPoint point);
  afx_msg void OnKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags);
  afx_msg BOOL OnMouseWheel(UINT nFlags, short zDelta, CPoint pt);
  afx_msg void OnMouseMove(UINT nFlags, CPoint point);
  afx_msg BOOL OnSetCursor(CWnd* pWnd, UINT nHitTest, UINT message);
  afx_msg void OnSysCommand(UINT nID, LPARAM lParam);
  afx_msg void OnTimer(UINT_PTR nIDEvent);
  afx_msg void OnDestroy();
  DECLARE_MESSAGE_MAP()
};
