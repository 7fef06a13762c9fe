// Window timers as entries with due times. The loop sleeps until the earliest is due; a due
// timer yields one WM_TIMER when the queue has nothing else, and its next due time counts from
// then, so a slow handler delays the following tick instead of piling ticks up.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "framework/wnd/WindowConstants.h"

namespace fw {

// The clock the timers' due times count on: milliseconds of the system's monotonic clock, which
// a change of the wall-clock time does not move. The window drivers wait and answer NowMs by it.
std::int64_t MonotonicMs();

class TimerTable {
public:
  // No more timers than this at once; SetTimer refuses the next one.
  static constexpr std::size_t kLimit = 10000;
  // The platform's shortest and longest periods; other values are brought into this range.
  static constexpr UINT kMinimumMs = 10;
  static constexpr UINT kMaximumMs = 0x7FFFFFFF;

  // Adds or restarts the timer (hwnd, id). False when the table is full.
  bool Set(HWND hwnd, UINT_PTR id, UINT elapseMs, TIMERPROC proc, std::int64_t nowMs);
  bool Kill(HWND hwnd, UINT_PTR id);
  void KillAllFor(HWND hwnd);
  bool Has(HWND hwnd, UINT_PTR id) const;
  std::size_t Count() const { return m_timers.size(); }

  // Milliseconds until the earliest timer is due (0 when one is due already), or -1 for none.
  int MsUntilNextDue(std::int64_t nowMs) const;
  // Takes the timers due at nowMs, earliest first, each as a WM_TIMER message, and schedules
  // each again one period after nowMs.
  void TakeDue(std::int64_t nowMs, std::vector<MSG>& out);

private:
  struct Timer {
    HWND hwnd;
    UINT_PTR id;
    UINT elapseMs;
    TIMERPROC proc;
    std::int64_t dueMs;
  };
  std::vector<Timer> m_timers;
  std::vector<Timer*> m_scratch;
};

}  // namespace fw
