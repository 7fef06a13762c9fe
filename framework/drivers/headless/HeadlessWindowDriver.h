// The window system in memory, for tests: windows are records, the display's top-level windows
// a list the test controls, input is what the test injects, and time moves only when the test
// (or a wait of the message loop) moves it, so timers fire deterministically and fast.
#pragma once

#include <cstdint>
#include <map>
#include <vector>

#include "framework/winapi/wnd/WindowDriver.h"

namespace fw {

// One drawing operation a device context sent to a window, as the driver received it.
struct HeadlessDrawOp {
  enum class Kind { Fill, Put } kind = Kind::Fill;
  HWND target = 0;  // as asked: 0 is the whole screen
  RECT rect{};
  COLORREF color = 0;  // of a fill
};

struct HeadlessWindow {
  HWND hwnd = 0;
  bool own = false;  // created by this process (else a foreign window the test added)
  CString title;
  DWORD style = 0;
  DWORD exStyle = 0;
  int x = 0, y = 0, width = 0, height = 0;
  COLORREF background = 0;
  bool hideCursor = false;
  bool visible = false;
  std::vector<std::uint32_t> pixels;  // the client area as drawn, 0x00RRGGBB, width * height
};

class HeadlessWindowDriver : public WindowDriver {
public:
  HeadlessWindowDriver();

  // --- test control
  void SetScreenSize(int cx, int cy) { m_screen = SIZE{cx, cy}; }
  // The screen changes under the show (its output went, another of this size holds it): the
  // visible full-screen window takes the new size, black, and gets WM_DISPLAYCHANGE at the next
  // wait, as the Wayland driver does it.
  void ChangeScreen(int cx, int cy);
  void SetLogicalDpiY(int dpi) { m_dpi = dpi; }
  // A window of another process on top of the stacking order; its handle.
  HWND AddForeignWindow(const CString& title, int width = 200, int height = 150);
  void DestroyForeignWindow(HWND hwnd);
  // Close requests this process sent to foreign windows, in order.
  const std::vector<HWND>& ForeignCloseRequests() const { return m_foreignCloses; }
  // Roles of the screen (the one preview; HoldsRole says whether this process holds one): the own
  // windows there were at each claim, in order.
  const std::vector<std::pair<CString, std::size_t>>& RoleClaims() const { return m_roleClaims; }
  // A newer instance takes the role: every own window gets WM_CLOSE at the next wait, and so do
  // windows made later. With `atClaim`, the next claim succeeds and is taken at once, before the
  // claimer has a window; `refuseClaim` makes the next claim fail (a newer one holds it already).
  void TakeRoleElsewhere(const CString& role);
  void TakeRoleAtClaim(const CString& role) { m_takeAtClaim.push_back(role); }
  void RefuseClaim(const CString& role) { m_refusedClaims.push_back(role); }
  // Input the window system reports at the next wait, or when the clock reaches atMs.
  void Inject(const WindowEvent& e) { InjectAt(m_now, e); }
  void InjectAt(std::int64_t atMs, const WindowEvent& e);
  void Advance(std::int64_t ms) { m_now += ms; }
  // Makes SetTimer refuse these identifiers (all of them with RefuseAllTimers).
  void RefuseTimerId(UINT_PTR id) { m_refusedTimers.push_back(id); }
  void RefuseAllTimers(bool refuse = true) { m_refuseAll = refuse; }
  int TimerRequests() const { return m_timerRequests; }
  // The next wait reports that the process was asked to end, or that the display went away.
  void RequestTerminate() { m_endWith = WaitResult::Terminate; }
  void LoseConnection() { m_endWith = WaitResult::ConnectionLost; }
  // A wait with nothing that could ever happen (no input scripted, no timer) ends the loop as a
  // lost connection rather than hanging the test; so does the waits budget running out.
  void SetWaitBudget(int waits) { m_waitBudget = waits; }
  int Waits() const { return m_waits; }

  int ScreenSaverActivations() const { return m_screenSaverActivations; }
  bool PointerVisible() const { return m_pointerVisible; }
  int PointerVisibilityCalls() const { return m_pointerCalls; }
  // A window's record (own or foreign), nullptr when there is none.
  const HeadlessWindow* Window(HWND hwnd) const;
  std::vector<HWND> OwnWindows() const;
  // The window a device context for `target` (0: the full-screen window) draws on.
  const HeadlessWindow* DrawTarget(HWND target) const;
  // Per drawing that drew anything (BeginDraw to EndDraw), the smallest rectangle holding it.
  const std::vector<RECT>& Presented() const { return m_presented; }
  // Every fill and put, in order.
  const std::vector<HeadlessDrawOp>& DrawOps() const { return m_ops; }

  // --- WindowDriver
  SIZE PrimaryScreenSize() override { return m_screen; }
  int LogicalDpiY() override { return m_dpi; }
  std::int64_t NowMs() override { return m_now; }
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
  void ActivateScreenSaver() override { ++m_screenSaverActivations; }
  void SetPointerVisible(bool visible) override;
  bool GetClientSize(HWND hwnd, SIZE* size) override;
  bool BeginDraw(HWND target, SIZE* client, RECT* shown) override;
  void FillRect(HWND target, const RECT& r, COLORREF color) override;
  bool PixelsFor(HWND target, const RECT& r, Surface* out) override;
  void PutPixels(HWND target, const RECT& r) override;
  void EndDraw(HWND target) override;

private:
  HeadlessWindow* Find(HWND hwnd);
  HeadlessWindow* FindTarget(HWND target);
  HWND NewHandle() { return m_nextHandle += 0x100; }

  struct Scripted {
    std::int64_t atMs;
    WindowEvent event;
  };

  SIZE m_screen{1024, 768};
  int m_dpi = 96;
  std::int64_t m_now = 0;
  HWND m_nextHandle = 0x400000;
  std::map<HWND, HeadlessWindow> m_windows;
  std::vector<HWND> m_stacking;  // top first
  std::vector<HWND> m_foreignCloses;
  std::vector<Scripted> m_script;  // in time order
  std::vector<UINT_PTR> m_refusedTimers;
  bool m_refuseAll = false;
  int m_timerRequests = 0;
  WaitResult m_endWith = WaitResult::Ok;
  int m_waitBudget = 1000000;
  int m_waits = 0;
  int m_screenSaverActivations = 0;
  bool m_pointerVisible = true;
  int m_pointerCalls = 0;
  std::vector<RECT> m_presented;
  std::vector<HeadlessDrawOp> m_ops;
  std::map<HWND, RECT> m_drawing;  // per target whose drawing runs: what it drew so far
  std::vector<CString> m_heldRoles;
  std::vector<std::pair<CString, std::size_t>> m_roleClaims;
  std::vector<CString> m_takeAtClaim, m_refusedClaims;
  bool m_roleLost = false;  // every own window is closed at the next wait
  std::vector<HWND> m_closedForRole;
};

}  // namespace fw
