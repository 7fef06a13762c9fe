// The window system in memory, for tests.
#include "framework/drivers/headless/HeadlessWindowDriver.h"

#include <algorithm>

#include "framework/core/RectOps.h"
#include "framework/winapi/gdi/SurfaceFill.h"
#include "framework/wnd/WindowConstants.h"

namespace fw {

// Simulates a window system with records in m_windows and their order, top first, in m_stacking;
// the two must change together. WaitForEvents is both clock and input source: it moves m_now to
// the next scripted event or to the end of the timeout and hands out what is due. Drawing runs
// from BeginDraw through FillRect, or PixelsFor and PutPixels, to EndDraw; it writes straight into
// a window's pixels while m_drawing gathers the touched area. Target 0 stands for the topmost
// visible own window.
HeadlessWindowDriver::HeadlessWindowDriver() = default;

HWND HeadlessWindowDriver::AddForeignWindow(const CString& title, int width, int height) {
  HeadlessWindow w;
  w.hwnd = NewHandle();
  w.title = title;
  w.width = width;
  w.height = height;
  w.visible = true;
  w.pixels.assign(static_cast<std::size_t>(width) * static_cast<std::size_t>(height), 0);
  m_windows[w.hwnd] = w;
  m_stacking.insert(m_stacking.begin(), w.hwnd);
  return w.hwnd;
}

void HeadlessWindowDriver::DestroyForeignWindow(HWND hwnd) {
  auto it = m_windows.find(hwnd);
  // Own windows are refused here, just as DestroyWindow refuses foreign ones.
  if (it == m_windows.end() || it->second.own) return;
  m_windows.erase(it);
  // A handle left in the stacking order would still be handed out by the top-level enumeration.
  m_stacking.erase(std::remove(m_stacking.begin(), m_stacking.end(), hwnd), m_stacking.end());
}

void HeadlessWindowDriver::ChangeScreen(int cx, int cy) {
  m_screen = SIZE{cx, cy};
  HeadlessWindow* w = FindTarget(0);
  if (!w) return;
  w->width = cx;
  w->height = cy;
  // The buffer must keep width times height entries, since drawing computes its offsets from the
  // record's size. Earlier Surface pointers into it may no longer be valid.
  w->pixels.assign(static_cast<std::size_t>(cx) * static_cast<std::size_t>(cy), 0);
  Inject(WindowEvent{w->hwnd, WM_DISPLAYCHANGE, 0, 0});
}

void HeadlessWindowDriver::InjectAt(std::int64_t atMs, const WindowEvent& e) {
  // The upper bound puts an event after those with the same time, so equal times keep their
  // injection order: with events at 10 and 20, another at 10 goes between them.
  auto pos = std::upper_bound(m_script.begin(), m_script.end(), atMs,
                              [](std::int64_t t, const Scripted& s) { return t < s.atMs; });
  m_script.insert(pos, Scripted{atMs, e});
}

const HeadlessWindow* HeadlessWindowDriver::Window(HWND hwnd) const {
  auto it = m_windows.find(hwnd);
  return it == m_windows.end() ? nullptr : &it->second;
}

std::vector<HWND> HeadlessWindowDriver::OwnWindows() const {
  std::vector<HWND> out;
  // The map iterates by handle and handles only grow, so the windows come out in order of
  // creation.
  for (const auto& [h, w] : m_windows)
    if (w.own) out.push_back(h);
  return out;
}

HeadlessWindow* HeadlessWindowDriver::Find(HWND hwnd) {
  auto it = m_windows.find(hwnd);
  return it == m_windows.end() ? nullptr : &it->second;
}

HeadlessWindow* HeadlessWindowDriver::FindTarget(HWND target) {
  // A given handle may name a foreign or hidden window; only target 0 searches for a visible own
  // one.
  if (target) return Find(target);
  // The whole screen is this process's visible full-screen window.
  for (HWND h : m_stacking) {
    HeadlessWindow* w = Find(h);
    if (w && w->own && w->visible) return w;
  }
  return nullptr;
}

const HeadlessWindow* HeadlessWindowDriver::DrawTarget(HWND target) const {
  return const_cast<HeadlessWindowDriver*>(this)->FindTarget(target);
}

HWND HeadlessWindowDriver::CreateOwnWindow(const WindowCreateParams& params) {
  // Checked before the sizes are cast to unsigned, where -1 would become a huge count. Zero is
  // accepted and gives an empty buffer.
  if (params.width < 0 || params.height < 0) return 0;
  HeadlessWindow w;
  w.hwnd = NewHandle();
  w.own = true;
  w.title = params.title;
  w.style = params.style;
  w.exStyle = params.exStyle;
  w.x = params.x;
  w.y = params.y;
  w.width = params.width;
  w.height = params.height;
  w.background = params.background;
  w.hideCursor = params.hideCursor;
  w.visible = (params.style & WS_VISIBLE) != 0;
  // A new window shows its class background until something is drawn (0x00RRGGBB).
  w.pixels.assign(static_cast<std::size_t>(w.width) * static_cast<std::size_t>(w.height),
                  PixelFromColor(params.background));
  HWND h = w.hwnd;
  m_windows[h] = std::move(w);
  m_stacking.insert(m_stacking.begin(), h);
  return h;
}

void HeadlessWindowDriver::DestroyWindow(HWND hwnd) {
  auto it = m_windows.find(hwnd);
  if (it == m_windows.end() || !it->second.own) return;
  m_windows.erase(it);
  m_stacking.erase(std::remove(m_stacking.begin(), m_stacking.end(), hwnd), m_stacking.end());
}

void HeadlessWindowDriver::SetWindowTitle(HWND hwnd, const CString& title) {
  if (HeadlessWindow* w = Find(hwnd)) w->title = title;
}

HWND HeadlessWindowDriver::FirstTopLevelWindow() { return m_stacking.empty() ? 0 : m_stacking.front(); }

HWND HeadlessWindowDriver::NextTopLevelWindow(HWND after) {
  auto it = std::find(m_stacking.begin(), m_stacking.end(), after);
  // Returns 0 after the last window, and also when the given one is no longer listed, so an
  // enumeration ends early if its current window is destroyed.
  if (it == m_stacking.end() || ++it == m_stacking.end()) return 0;
  return *it;
}

bool HeadlessWindowDriver::GetWindowTitle(HWND hwnd, CString* title) {
  HeadlessWindow* w = Find(hwnd);
  if (!w) return false;
  *title = w->title;
  return true;
}

bool HeadlessWindowDriver::PostCloseToForeignWindow(HWND hwnd) {
  HeadlessWindow* w = Find(hwnd);
  if (!w || w->own) return false;
  // The request is only noted; the window stays until the test destroys it.
  m_foreignCloses.push_back(hwnd);
  return true;
}

namespace {

// Removes a single occurrence, so a refusal queued twice for a role makes two claims fail.
bool Remove(std::vector<CString>& list, const CString& role) {
  auto it = std::find(list.begin(), list.end(), role);
  if (it == list.end()) return false;
  list.erase(it);
  return true;
}

}  // namespace

bool HeadlessWindowDriver::HoldsRole(const CString& role) {
  return std::find(m_heldRoles.begin(), m_heldRoles.end(), role) != m_heldRoles.end();
}

bool HeadlessWindowDriver::ClaimRole(const CString& role) {
  if (role.IsEmpty()) return false;
  // Noted before the outcome, so refused claims are counted too; claims with an empty role are
  // not.
  m_roleClaims.emplace_back(role, OwnWindows().size());
  if (Remove(m_refusedClaims, role)) return false;
  // Kept once per role, so that one removal is enough to lose it.
  if (!HoldsRole(role)) m_heldRoles.push_back(role);
  // The claim still reports success although the role is already gone again; the claimer learns of
  // it through WM_CLOSE on its windows.
  if (Remove(m_takeAtClaim, role)) TakeRoleElsewhere(role);
  return true;
}

void HeadlessWindowDriver::TakeRoleElsewhere(const CString& role) {
  // Losing a role that is not held has no effect.
  if (Remove(m_heldRoles, role)) m_roleLost = true;
}

WaitResult HeadlessWindowDriver::WaitForEvents(int timeoutMs, std::vector<WindowEvent>& out) {
  // Checked first and never cleared here, so every later wait reports the same ending, ahead of
  // any input still scripted.
  if (m_endWith != WaitResult::Ok) return m_endWith;
  if (m_roleLost) {
    std::size_t before = out.size();
    for (HWND h : OwnWindows())
      if (std::find(m_closedForRole.begin(), m_closedForRole.end(), h) == m_closedForRole.end()) {
        // Each window is told once. Without this list every wait would return here with the same
        // WM_CLOSE, and neither time nor scripted input would advance.
        m_closedForRole.push_back(h);
        out.push_back(WindowEvent{h, WM_CLOSE, 0, 0});
      }
    if (out.size() > before) return WaitResult::Ok;
  }
  // Polls with a zero timeout are free. With a budget of 2, the third wait that may block reports
  // a lost connection.
  if (timeoutMs != 0 && ++m_waits > m_waitBudget) return WaitResult::ConnectionLost;
  // Virtual time: a wait jumps to the first scripted input or to the end of the timeout.
  std::int64_t until = m_now + std::max(timeoutMs, 0);
  if (timeoutMs < 0) {
    if (m_script.empty()) return WaitResult::ConnectionLost;  // nothing could ever wake it
    until = m_script.front().atMs;
  }
  // At time 100 with a timeout of 50, an event at 120 stops the clock at 120 and is delivered,
  // while one at 200 leaves it at 150 with nothing reported.
  if (!m_script.empty() && m_script.front().atMs <= until) {
    // An event may be overdue after Advance; the maximum keeps the clock from running backwards.
    m_now = std::max(m_now, m_script.front().atMs);
    std::size_t n = 0;
    // Everything due by now goes out in one batch, and events for missing windows are used up as
    // well.
    while (n < m_script.size() && m_script[n].atMs <= m_now) {
      const WindowEvent& e = m_script[n].event;
      // Input for a window that is gone is not reported, as on a real display.
      if (HeadlessWindow* w = Find(e.hwnd); w && w->own) out.push_back(e);
      ++n;
    }
    m_script.erase(m_script.begin(), m_script.begin() + static_cast<std::ptrdiff_t>(n));
    return WaitResult::Ok;
  }
  // A timeout also returns Ok; the caller can tell it by no events having been added.
  m_now = until;
  return WaitResult::Ok;
}

bool HeadlessWindowDriver::CanAddTimer(HWND, UINT_PTR id) {
  // Counts refused requests too.
  ++m_timerRequests;
  if (m_refuseAll) return false;
  return std::find(m_refusedTimers.begin(), m_refusedTimers.end(), id) == m_refusedTimers.end();
}

void HeadlessWindowDriver::SetPointerVisible(bool visible) {
  m_pointerVisible = visible;
  ++m_pointerCalls;
}

bool HeadlessWindowDriver::GetClientSize(HWND hwnd, SIZE* size) {
  HeadlessWindow* w = Find(hwnd);
  if (!w) return false;
  *size = SIZE{w->width, w->height};
  return true;
}

bool HeadlessWindowDriver::BeginDraw(HWND target, SIZE* client, RECT* shown) {
  HeadlessWindow* w = FindTarget(target);
  if (!w) return false;
  *client = SIZE{w->width, w->height};
  *shown = RECT{0, 0, w->width, w->height};
  // If a drawing on this target is already open, emplace keeps its gathered area instead of
  // resetting it.
  m_drawing.emplace(target, RECT{});
  return true;
}

void HeadlessWindowDriver::FillRect(HWND target, const RECT& r, COLORREF color) {
  HeadlessWindow* w = FindTarget(target);
  if (!w) return;
  const RECT in = Intersect(r, RECT{0, 0, w->width, w->height});
  if (IsEmpty(in)) return;
  FillSurface(Surface{w->pixels.data(), w->width, w->height, w->width}, in, PixelFromColor(color));
  // Records the rectangle as asked, while the drawn area takes the clipped one: in a window 100
  // wide, a fill from 90 to 120 is logged as such but marks only 90 to 100.
  m_ops.push_back(HeadlessDrawOp{HeadlessDrawOp::Kind::Fill, target, r, color});
  RECT& drawn = m_drawing[target];
  drawn = Union(drawn, in);
}

bool HeadlessWindowDriver::PixelsFor(HWND target, const RECT& r, Surface* out) {
  HeadlessWindow* w = FindTarget(target);
  // Nothing is clipped: a rectangle that is empty, reaches outside the window or exceeds
  // kMaxPutPixels is refused. Otherwise the surface starts at its top-left pixel and keeps the
  // window's width as its stride, so in a window 100 wide, left 10 and top 2 begin at index 210.
  if (!w || IsEmpty(r) || !Covers(RECT{0, 0, w->width, w->height}, r) ||
      std::int64_t{r.right - r.left} * (r.bottom - r.top) > kMaxPutPixels)
    return false;
  // The readable screen itself: what is written there is what the window shows.
  *out = Surface{w->pixels.data() + static_cast<std::size_t>(r.top) * static_cast<std::size_t>(w->width) + r.left,
                 r.right - r.left, r.bottom - r.top, w->width};
  return true;
}

void HeadlessWindowDriver::PutPixels(HWND target, const RECT& r) {
  if (!FindTarget(target)) return;
  // The pixels were already written through the surface from PixelsFor, so only the operation and
  // its area are noted.
  m_ops.push_back(HeadlessDrawOp{HeadlessDrawOp::Kind::Put, target, r, 0});
  RECT& drawn = m_drawing[target];
  drawn = Union(drawn, r);
}

void HeadlessWindowDriver::EndDraw(HWND target) {
  auto it = m_drawing.find(target);
  if (it == m_drawing.end()) return;
  // A drawing that touched nothing leaves no entry among the presented rectangles.
  if (!IsEmpty(it->second)) m_presented.push_back(it->second);
  m_drawing.erase(it);
}

}  // namespace fw
