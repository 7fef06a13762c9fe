// What the portable window, message and drawing code needs from a window system. One
// implementation per back end (X11, headless); the portable part holds every rule that must be
// the same everywhere (message queue, timers, dispatch, drawing arithmetic).
#pragma once

#include <cstdint>
#include <vector>

#include "framework/core/CString.h"
#include "framework/core/Types.h"
#include "framework/winapi/wnd/Surface.h"

namespace fw {

// The most pixels one PutPixels shows: larger areas go in bands, so what a back end keeps for
// them stays small whatever the window's size.
inline constexpr int kMaxPutPixels = 1 << 16;

// One message the window system produced for one of this process's windows.
struct WindowEvent {
  HWND hwnd = 0;
  UINT message = 0;
  WPARAM wParam = 0;
  LPARAM lParam = 0;
};

enum class WaitResult { Ok, Terminate, ConnectionLost };

struct WindowCreateParams {
  CString title;
  DWORD style = 0;    // WS_* bits; WS_VISIBLE maps the window
  DWORD exStyle = 0;
  int x = 0, y = 0, width = 0, height = 0;
  COLORREF background = 0;  // class background brush colour
  bool hideCursor = false;  // the class has no cursor
};

class WindowDriver {
public:
  virtual ~WindowDriver() = default;

  // --- screen
  virtual SIZE PrimaryScreenSize() = 0;
  // Vertical resolution for point sizes: Xft.dpi on X11, else 96.
  virtual int LogicalDpiY() = 0;
  // Monotonic milliseconds; the headless back end's clock moves only when a test says so.
  virtual std::int64_t NowMs() = 0;

  // --- this process's windows
  virtual HWND CreateOwnWindow(const WindowCreateParams& params) = 0;  // 0 on failure
  virtual void DestroyWindow(HWND hwnd) = 0;
  virtual void SetWindowTitle(HWND hwnd, const CString& title) = 0;

  // --- every top-level window of the display, stacking order top to bottom
  virtual HWND FirstTopLevelWindow() = 0;                  // 0 when there is none
  virtual HWND NextTopLevelWindow(HWND after) = 0;         // 0 at the end of the list
  virtual bool GetWindowTitle(HWND hwnd, CString* title) = 0;  // false when the window is gone
  // A close request to a window of another process (arrives there as WM_CLOSE).
  virtual bool PostCloseToForeignWindow(HWND hwnd) = 0;

  // --- a role of the screen that one process holds at a time, handed from the older to the newer
  // Takes `role` for this process: the process that held it gets WM_CLOSE at each of its windows
  // at its next wait, and so do the windows this one creates after it lost the role in turn.
  // False when it cannot be had: a process that started later holds it, or held it. A window
  // system that shows no other process's windows has no one to hand a role to or from.
  virtual bool ClaimRole(const CString& role) {
    (void)role;
    return true;
  }
  // Whether this process holds `role` still (no newer claim has taken it).
  virtual bool HoldsRole(const CString& role) {
    (void)role;
    return true;
  }

  // --- input
  // Waits at most timeoutMs (0: only what is there already; negative: no limit) for the window
  // system, appending the messages it produced for this process's windows. Ok, or why the loop
  // must end: the process was asked to terminate, or the display connection is gone.
  // WM_DISPLAYCHANGE to the full-screen window says the screen under it changed (the output that
  // held it went, its mode changed): its client size is the new one and what it showed is gone,
  // so it draws itself again.
  virtual WaitResult WaitForEvents(int timeoutMs, std::vector<WindowEvent>& out) = 0;

  // --- what the portable part leaves to the window system
  // The window system's own limit on timers, asked before a timer is added; X11 has none.
  virtual bool CanAddTimer(HWND hwnd, UINT_PTR id) = 0;
  // The default processing of SC_SCREENSAVE: start the display's own screen saver.
  virtual void ActivateScreenSaver() = 0;
  // SetCursor: false hides the pointer over this process's windows, true shows the normal one.
  virtual void SetPointerVisible(bool visible) = 0;

  // --- drawing: operations on rectangles of a window's client area, carried out where the window
  // lives (on the X server; in a back end's own buffers). Nothing reads back from a window.
  // `target` 0 is the whole screen, i.e. this process's full-screen window.
  // Client size of an own or a foreign window; false once the window is gone.
  virtual bool GetClientSize(HWND hwnd, SIZE* size) = 0;
  // Starts a drawing of `target`, which the operations up to EndDraw go to; false when there is
  // no such window (a host that is gone). `*client` is its client size, `*shown` the part of it
  // that can show at all (a host far larger than the screen): nothing outside is drawn.
  virtual bool BeginDraw(HWND target, SIZE* client, RECT* shown) = 0;
  // The rectangles given below are not empty and lie within `*shown`.
  // Fills `r` with one colour.
  virtual void FillRect(HWND target, const RECT& r, COLORREF color) = 0;
  // Where the caller writes the pixels of `r` (at most kMaxPutPixels of them), 0x00RRGGBB, a
  // store of r's size whose content is undefined: every pixel is written, then PutPixels shows
  // them. False when no store can be had; then nothing is put.
  virtual bool PixelsFor(HWND target, const RECT& r, Surface* out) = 0;
  virtual void PutPixels(HWND target, const RECT& r) = 0;
  // What was drawn since BeginDraw is on its way to the screen.
  virtual void EndDraw(HWND target) = 0;
};

}  // namespace fw
