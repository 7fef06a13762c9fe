// The window system on X11 (Xlib): this process's windows as X windows, input from the
// connection, the loop's sleep in poll() on the connection until input or the next timer, SIGTERM
// and the server going away as orderly ends.
#pragma once

#include <X11/Xlib.h>

#include <map>
#include <memory>
#include <set>
#include <vector>

#include "framework/wnd/WindowDriver.h"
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
  bool BeginDraw(HWND target, Surface* out) override;
  void EndDraw(HWND target, const RECT& dirty) override;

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
    // Black windows over the monitors a full-screen window leaves uncovered; their input is its own.
    std::vector<std::pair<Window, RECT>> covers;
  };

  explicit X11WindowDriver(Display* display);
  static void OnConnectionLost(Display* display, void* self);
  void GrabInput(Window window);
  void CoverOtherMonitors(Window window, const WindowCreateParams& params);
  Window CoverOwner(Window window) const;
  bool CanDrawOn(int screen);
  void TranslateEvent(XEvent& ev, std::vector<WindowEvent>& out);
  void DrainQueued(std::vector<WindowEvent>& out);
  void WatchTermination();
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
  StartKey m_start;
  bool ReadStart(Window owner, StartKey* key);
  Window DrawWindow(HWND target);
  POINT Origin();

  Display* m_display;
  X11ErrorTrap m_errors;
  X11Atoms m_atoms;
  X11TopLevels m_topLevels;
  std::unique_ptr<X11Presenter> m_presenter;
  // Windows whose visual is not 8-bit RGB (a 16-bit screen, a foreign host of another format)
  // are presented by converting the pixels, whichever presenter serves the others.
  std::unique_ptr<X11PutImagePresenter> m_converting;
  std::set<Window> m_converted;
  X11Presenter& PresenterFor(Window window);
  Cursor m_blankCursor = 0;
  std::map<Window, OwnWindow> m_own;
  std::map<Window, Window> m_coverOwner;  // cover window -> the full-screen window it belongs to
  std::vector<WindowEvent> m_pending;  // made by the driver itself (the close of a role lost before)
  bool m_lost = false;
  // A request went out (or a reply came in) since the last wait: the wait flushes first.
  bool m_talked = true;
  RECT m_primary{};  // the primary screen as last asked; input positions are relative to it
  // The role this process holds as the owner of a selection: the unmapped window that owns it
  // and carries when this process started, and whether a newer claim has taken it since.
  Window m_roleWindow = 0;
  Atom m_roleSelection = 0;
  bool m_roleLost = false;
};

}  // namespace fw
