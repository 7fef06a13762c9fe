// The user-interface thread's queue, dispatch and window lifetime.
#include "framework/winapi/wnd/UiThread.h"

#include "framework/winapi/core/ProcessSignals.h"

#include "framework/gdi/Gdi.h"
#include "framework/wnd/WinApp.h"
#include "framework/wnd/WindowFunctions.h"
#include "framework/wnd/Wnd.h"

namespace fw {

namespace {

bool IsPointerMessage(UINT message) {
  switch (message) {
    case WM_MOUSEMOVE:
    case WM_LBUTTONDOWN:
    case WM_LBUTTONUP:
    case WM_MBUTTONDOWN:
    case WM_MBUTTONUP:
    case WM_RBUTTONDOWN:
    case WM_RBUTTONUP:
      return true;
    default:
      return false;
  }
}

LoopState FromWait(WaitResult r) {
  switch (r) {
    case WaitResult::Terminate: return LoopState::Terminated;
    case WaitResult::ConnectionLost: return LoopState::ConnectionLost;
    case WaitResult::Ok: break;
  }
  return LoopState::Idle;
}

}  // namespace

WindowDriver* UiThread::Driver() { return m_app.GetPlatform().windows; }

std::int64_t UiThread::NowMs() {
  WindowDriver* d = Driver();
  return d ? d->NowMs() : 0;
}

LoopState UiThread::TakeInput(int timeoutMs) {
  WindowDriver* d = Driver();
  if (!d) return LoopState::ConnectionLost;
  m_events.clear();
  WaitResult r = d->WaitForEvents(timeoutMs, m_events);
  DWORD now = m_events.empty() ? 0 : static_cast<DWORD>(d->NowMs());
  for (const WindowEvent& e : m_events) {
    MSG m;
    m.hwnd = e.hwnd;
    m.message = e.message;
    m.wParam = e.wParam;
    m.lParam = e.lParam;
    m.time = now;
    m_queue.Post(m, true);
  }
  if (TerminationRequested()) return LoopState::Terminated;
  if (TakeRestartRequest() && m_app.m_pMainWnd && m_app.m_pMainWnd->m_hWnd) {
    MSG m{};
    m.hwnd = m_app.m_pMainWnd->m_hWnd;
    m.message = WM_HOSTRESTART;
    m.time = static_cast<DWORD>(d->NowMs());
    m_queue.Post(m);
  }
  return FromWait(r);
}

LoopState UiThread::PumpPending() {
  // The window system was just asked (by Wait) when it woke the loop: asking again before the
  // timers would only cost a wake-up's worth of system calls on every tick. After the work, the
  // next Wait asks at once; it returns at once when input came meanwhile.
  bool asked = m_inputFresh;
  m_inputFresh = false;
  bool timersDelivered = false;
  for (;;) {
    MSG msg;
    bool fromInput = false;
    if (m_queue.Pop(&msg, &fromInput)) {
      Dispatch(msg, fromInput);
      continue;
    }
    if (m_queue.QuitPosted()) return LoopState::Quit;
    if (!asked) {
      asked = true;
      LoopState s = TakeInput(0);
      if (s != LoopState::Idle) return s;
      if (!m_queue.Empty()) continue;
    }
    // Timers come last: a WM_TIMER is made only when nothing else is waiting. A tick slower
    // than its period finds its timer due again at once; the window system is asked once more
    // before it, so input and the close it posts always come before the next tick.
    if (timersDelivered) {
      if (m_timers.MsUntilNextDue(NowMs()) != 0) return LoopState::Idle;
      timersDelivered = false;
      asked = false;
      continue;
    }
    m_due.clear();
    m_timers.TakeDue(NowMs(), m_due);
    if (m_due.empty()) return LoopState::Idle;
    for (const MSG& m : m_due) m_queue.Post(m);
    timersDelivered = true;
  }
}

LoopState UiThread::Wait() {
  if (!m_queue.Empty() || m_queue.QuitPosted()) return LoopState::Idle;
  LoopState s = TakeInput(m_timers.MsUntilNextDue(NowMs()));
  m_inputFresh = true;
  return s;
}

void UiThread::Dispatch(const MSG& msg, bool fromInput) {
  if (!m_windows.Find(msg.hwnd)) return;  // the window is gone; so is what was meant for it
  if (fromInput && IsPointerMessage(msg.message)) {
    Send(msg.hwnd, WM_SETCURSOR, msg.hwnd, MAKELPARAM(HTCLIENT, msg.message));
    if (!m_windows.Find(msg.hwnd)) return;
  }
  MSG saved = m_current;
  m_current = msg;
  CWnd* wnd = m_windows.WindowObject(msg.hwnd);
  if (wnd)
    wnd->WindowProc(msg.message, msg.wParam, msg.lParam);
  else
    DefWindowProcA(msg.hwnd, msg.message, msg.wParam, msg.lParam);
  m_current = saved;
}

LRESULT UiThread::Send(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  if (!m_windows.Find(hwnd)) return 0;
  MSG saved = m_current;
  m_current = MSG{hwnd, message, wParam, lParam, static_cast<DWORD>(NowMs()), {}};
  CWnd* wnd = m_windows.WindowObject(hwnd);
  // The object may delete itself inside the handler; nothing of it is touched afterwards.
  LRESULT r = wnd ? wnd->WindowProc(message, wParam, lParam) : DefWindowProcA(hwnd, message, wParam, lParam);
  m_current = saved;
  return r;
}

BOOL UiThread::Create(CWnd* wnd, DWORD exStyle, LPCTSTR className, LPCTSTR title, DWORD style, int x, int y,
                      int width, int height) {
  WindowDriver* d = Driver();
  const WndClass* cls = m_classes.Find(className);
  if (!d || !cls || !wnd || wnd->m_hWnd) return FALSE;
  WindowCreateParams p;
  p.title = title;
  p.style = style;
  p.exStyle = exStyle;
  p.x = x;
  p.y = y;
  p.width = width;
  p.height = height;
  p.background = cls->background ? cls->background->Color() : RGB(255, 255, 255);
  p.hideCursor = cls->cursor == nullptr;
  HWND hwnd = d->CreateOwnWindow(p);
  if (!hwnd) return FALSE;
  m_windows.Add(hwnd, wnd, CString(className));
  wnd->m_hWnd = hwnd;
  return TRUE;
}

BOOL UiThread::Destroy(HWND hwnd) {
  WindowRecord* rec = m_windows.Find(hwnd);
  if (!rec || rec->destroying) return FALSE;
  rec->destroying = true;
  Send(hwnd, WM_DESTROY, 0, 0);
  if (WindowDriver* d = Driver()) d->DestroyWindow(hwnd);
  Send(hwnd, WM_NCDESTROY, 0, 0);
  CWnd* wnd = m_windows.WindowObject(hwnd);
  m_timers.KillAllFor(hwnd);
  m_queue.RemoveFor(hwnd);
  m_windows.Remove(hwnd);
  if (wnd) {
    wnd->m_hWnd = 0;
    if (m_app.m_pMainWnd == wnd) {
      m_app.m_pMainWnd = nullptr;
      m_queue.PostQuit(0);
    }
    wnd->PostNcDestroy();
  }
  return TRUE;
}

void UiThread::DestroyEveryWindow() {
  for (HWND h : m_windows.Handles()) Destroy(h);
}

}  // namespace fw
