// The window system on X11 (Xlib): this process's windows as X windows, input from the
// connection, the loop's sleep in poll() on the connection until input or the next timer, SIGTERM
// and the server going away as orderly ends, and drawing carried out on the server. Its methods
// stand in one file per topic: X11WindowDriver.cpp (the connection and the flush decision),
// X11DisplayRoles.cpp, X11Waiting.cpp (waiting and input), X11OwnWindows.cpp, X11Drawing.cpp.
#pragma once

#include <X11/Xlib.h>

#include <map>
#include <memory>
#include <set>
#include <vector>

#include "framework/winapi/wnd/WindowDriver.h"
#include "framework/drivers/x11/X11Atoms.h"
#include "framework/drivers/x11/X11ErrorTrap.h"
#include "framework/drivers/x11/X11Presenter.h"
#include "framework/drivers/x11/X11PutImagePresenter.h"
#include "framework/drivers/x11/X11TopLevels.h"

namespace fw {

class X11WindowDriver : public WindowDriver {
public:
  // Connects to the display named (nullptr: $DISPLAY); nullptr when there is none to connect to.
  static std::unique_ptr<X11WindowDriver> Open(const char* displayName = nullptr);
  ~X11WindowDriver() override;
  X11WindowDriver(const X11WindowDriver&) = delete;
  X11WindowDriver& operator=(const X11WindowDriver&) = delete;

  SIZE PrimaryScreenSize() override;
  int LogicalDpiY() override;
  std::int64_t NowMs() override;
  HWND CreateOwnWindow(const WindowCreateParams& params) override;
  void DestroyWindow(HWND hwnd) override;
  void SetWindowTitle(HWND hwnd, const CString& title) override;
  HWND FirstTopLevelWindow() override;
  HWND NextTopLevelWindow(HWND after) override;
  bool GetWindowTitle(HWND hwnd, CString* title) override;
  bool PostCloseToForeignWindow(HWND hwnd) override;
  bool ClaimRole(const CString& role) override;
  bool HoldsRole(const CString& role) override;
  WaitResult WaitForEvents(int timeoutMs, std::vector<WindowEvent>& out) override;
  bool CanAddTimer(HWND hwnd, UINT_PTR id) override;
  void ActivateScreenSaver() override;
  void SetPointerVisible(bool visible) override;
  bool GetClientSize(HWND hwnd, SIZE* size) override;
  bool BeginDraw(HWND target, SIZE* client, RECT* shown) override;
  void FillRect(HWND target, const RECT& r, COLORREF color) override;
  bool PixelsFor(HWND target, const RECT& r, Surface* out) override;
  void PutPixels(HWND target, const RECT& r) override;
  void EndDraw(HWND target) override;

  // For the presenter that replaces the plain one (a faster transport where the server has it).
  Display* GetDisplay() const { return m_display; }
  X11ErrorTrap& Errors() { return m_errors; }
  void SetPresenter(std::unique_ptr<X11Presenter> presenter);

private:
  struct OwnWindow {
    bool visible = false;
    bool hideCursor = false;
    bool grabbed = false;
    bool positionReported = false;  // the pointer's first position has been reported
    COLORREF background = 0;
    // Black windows over the monitors a full-screen window leaves uncovered; their input is its own.
    std::vector<std::pair<Window, RECT>> covers;
  };
  // What the driver knows of a window it draws on. An own window shows one colour but where it
  // was drawn otherwise since (`touched`), so a fill of that colour needs to cover only that; a
  // foreign window's owner may paint it at any time, so nothing is known of it.
  struct Drawn {
    GC gc = nullptr;
    Visual* visual = nullptr;
    int depth = 0;
    SIZE size{};
    bool known = false;
    COLORREF color = 0;
    RECT touched{};
    // The request that filled the whole window last: an exposure reported before the server
    // reached it was painted over by it.
    unsigned long filledAt = 0;
  };

  explicit X11WindowDriver(Display* display);
  static void OnConnectionLost(Display* display, void* self);
  // Every method that sends a request or reads a reply gets the display here: null once the
  // connection is lost; else the next wait flushes before it sleeps.
  Display* Talk();

  // Own windows
  void GrabInput(Window window);
  void CoverOtherMonitors(Window window, const WindowCreateParams& params);
  Window CoverOwner(Window window) const;
  bool CanDrawOn(int screen);

  // Waiting and input
  void TranslateEvent(XEvent& ev, std::vector<WindowEvent>& out);
  void DrainQueued(std::vector<WindowEvent>& out);
  void WatchTermination();

  // Display roles
  void LoseRole(std::vector<WindowEvent>& out);
  Time ServerTimeNow();
  // When a process started, as the kernel counts it, and which of its connections this is; a
  // later start is the greater key.
  struct StartKey {
    unsigned long long ticks = 0;
    unsigned long pid = 0;
    unsigned long connection = 0;
    bool operator<(const StartKey& o) const {
      if (ticks != o.ticks) return ticks < o.ticks;
      return pid != o.pid ? pid < o.pid : connection < o.connection;
    }
  };
  static StartKey OwnStart();
  bool ReadStart(Window owner, StartKey* key);

  // Drawing
  Window DrawWindow(HWND target);
  Drawn* DrawnOf(HWND target, Window* window);
  void ForgetDrawn(Window window);
  void Exposed(Window window, const RECT& r, unsigned long serial);
  X11Presenter& PresenterFor(Window window);
  POINT Origin();

  Display* m_display;
  X11ErrorTrap m_errors;
  X11Atoms m_atoms;
  X11TopLevels m_topLevels;
  StartKey m_start;
  std::unique_ptr<X11Presenter> m_presenter;
  // Windows whose visual is not 8-bit RGB (a 16-bit screen, a foreign host of another format)
  // get their pixels converted, whichever presenter serves the others.
  std::unique_ptr<X11PutImagePresenter> m_converting;
  std::set<Window> m_converted;
  std::map<Window, Drawn> m_drawn;
  Cursor m_blankCursor = 0;
  std::map<Window, OwnWindow> m_own;
  std::map<Window, Window> m_coverOwner;  // cover window -> the full-screen window it belongs to
  std::vector<WindowEvent> m_pending;  // made by the driver itself (the close of a role lost before)
  bool m_lost = false;
  // A request went out (or a reply came in) since the last wait: the wait flushes first. Set by
  // Talk() and when input is read, cleared by the wait.
  bool m_talked = true;
  RECT m_primary{};  // the primary screen as last asked; input positions are relative to it
  // The role this process holds as the owner of a selection: the unmapped window that owns it
  // and carries when this process started, and whether a newer claim has taken it since.
  Window m_roleWindow = 0;
  Atom m_roleSelection = 0;
  bool m_roleLost = false;
};

}  // namespace fw
