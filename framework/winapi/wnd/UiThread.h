// The state of the one user-interface thread, owned by the application: the message queue, the
// timers, the live windows, the registered classes and the message being handled. It holds the
// rules that must be the same on every window system (queue order, timer ticks, the order of a
// window's last messages); the window driver only reports input and shows windows.
#pragma once

#include <cstdint>
#include <vector>

#include "framework/winapi/wnd/WindowDriver.h"
#include "framework/winapi/wnd/HandleMap.h"
#include "framework/winapi/wnd/MessageQueue.h"
#include "framework/winapi/wnd/TimerTable.h"
#include "framework/winapi/wnd/WndClassTable.h"

class CWinApp;
class CWnd;

namespace fw {

// Where the loop stands after the work that was due has been done.
enum class LoopState {
  Idle,            // nothing is due: wait for the window system or the next timer
  Quit,            // the quit request was taken (the main window is gone)
  Terminated,      // the process was asked to end (SIGTERM)
  ConnectionLost,  // the window system went away
};

class UiThread {
public:
  explicit UiThread(CWinApp& app) : m_app(app) {}

  MessageQueue& Queue() { return m_queue; }
  TimerTable& Timers() { return m_timers; }
  HandleMap& Windows() { return m_windows; }
  WndClassTable& Classes() { return m_classes; }
  const MSG& CurrentMessage() const { return m_current; }
  HCURSOR& Cursor() { return m_cursor; }

  // Dispatches everything that is due now without waiting: posted messages and input in order,
  // then due timers when the queue has nothing else.
  LoopState PumpPending();
  // Sleeps until the window system reports something or the next timer is due.
  LoopState Wait();

  LRESULT Send(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
  BOOL Create(CWnd* wnd, DWORD exStyle, LPCTSTR className, LPCTSTR title, DWORD style, int x, int y, int width,
              int height);
  // The platform's order: WM_DESTROY, the window leaves the screen, WM_NCDESTROY, its timers and
  // queued messages go, then PostNcDestroy (which may delete the object).
  BOOL Destroy(HWND hwnd);
  // Destroys every window still alive, for an orderly end of the process.
  void DestroyEveryWindow();
  std::int64_t NowMs();

private:
  WindowDriver* Driver();
  LoopState TakeInput(int timeoutMs);
  void Dispatch(const MSG& msg, bool fromInput);

  CWinApp& m_app;
  MessageQueue m_queue;
  TimerTable m_timers;
  HandleMap m_windows;
  WndClassTable m_classes;
  MSG m_current;
  HCURSOR m_cursor = nullptr;
  bool m_inputFresh = false;  // Wait has just taken what the window system had
  std::vector<WindowEvent> m_events;
  std::vector<MSG> m_due;
};

}  // namespace fw
