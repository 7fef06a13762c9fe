// Window timers as entries with due times.
#include "framework/winapi/wnd/TimerTable.h"

#include <time.h>

#include <algorithm>

#include "framework/wnd/WindowConstants.h"

namespace fw {

std::int64_t MonotonicMs() {
  timespec ts{};
  clock_gettime(CLOCK_MONOTONIC, &ts);
  return static_cast<std::int64_t>(ts.tv_sec) * 1000 + ts.tv_nsec / 1000000;
}

bool TimerTable::Set(HWND hwnd, UINT_PTR id, UINT elapseMs, TIMERPROC proc, std::int64_t nowMs) {
  elapseMs = std::clamp(elapseMs, kMinimumMs, kMaximumMs);
  for (Timer& t : m_timers) {
    if (t.hwnd == hwnd && t.id == id) {
      t.elapseMs = elapseMs;
      t.proc = proc;
      t.dueMs = nowMs + elapseMs;
      return true;
    }
  }
  if (m_timers.size() >= kLimit) return false;
  m_timers.push_back(Timer{hwnd, id, elapseMs, proc, nowMs + elapseMs});
  return true;
}

bool TimerTable::Kill(HWND hwnd, UINT_PTR id) {
  auto it = std::find_if(m_timers.begin(), m_timers.end(),
                         [&](const Timer& t) { return t.hwnd == hwnd && t.id == id; });
  if (it == m_timers.end()) return false;
  m_timers.erase(it);
  return true;
}

void TimerTable::KillAllFor(HWND hwnd) {
  m_timers.erase(std::remove_if(m_timers.begin(), m_timers.end(), [&](const Timer& t) { return t.hwnd == hwnd; }),
                 m_timers.end());
}

bool TimerTable::Has(HWND hwnd, UINT_PTR id) const {
  return std::any_of(m_timers.begin(), m_timers.end(), [&](const Timer& t) { return t.hwnd == hwnd && t.id == id; });
}

int TimerTable::MsUntilNextDue(std::int64_t nowMs) const {
  if (m_timers.empty()) return -1;
  std::int64_t earliest = m_timers.front().dueMs;
  for (const Timer& t : m_timers) earliest = std::min(earliest, t.dueMs);
  std::int64_t wait = earliest - nowMs;
  return static_cast<int>(std::clamp<std::int64_t>(wait, 0, kMaximumMs));
}

void TimerTable::TakeDue(std::int64_t nowMs, std::vector<MSG>& out) {
  // The scratch list keeps its room between ticks: an idle tick allocates nothing.
  std::vector<Timer*>& due = m_scratch;
  due.clear();
  for (Timer& t : m_timers)
    if (t.dueMs <= nowMs) due.push_back(&t);
  // Earliest first, table order among equals (a plain sort keyed on both allocates nothing).
  if (due.size() > 1)
    std::sort(due.begin(), due.end(), [](const Timer* a, const Timer* b) {
      return a->dueMs != b->dueMs ? a->dueMs < b->dueMs : a < b;
    });
  for (Timer* t : due) {
    MSG m;
    m.hwnd = t->hwnd;
    m.message = WM_TIMER;
    m.wParam = t->id;
    m.lParam = reinterpret_cast<LPARAM>(t->proc);
    m.time = static_cast<DWORD>(nowMs);
    out.push_back(m);
    t->dueMs = nowMs + t->elapseMs;
  }
}

}  // namespace fw
