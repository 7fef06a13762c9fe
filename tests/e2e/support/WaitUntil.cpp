/*
 * Polls a condition against a steady-clock deadline: each round asks first, then checks the time,
 * then sleeps.
 */
#include "tests/e2e/support/WaitUntil.h"

#include <algorithm>
#include <chrono>
#include <thread>

namespace e2e {

bool WaitUntil(int timeoutMs, const std::function<bool()>& done, int pauseMs) {
  using Clock = std::chrono::steady_clock;
  const Clock::time_point end = Clock::now() + std::chrono::milliseconds(timeoutMs);
  for (;;) {
    if (done()) return true;
    const Clock::time_point now = Clock::now();
    if (now >= end) return false;
    // With 4 ms left and a pauseMs of 10 it sleeps for 4, so the last ask comes right at the
    // limit.
    std::this_thread::sleep_for(std::min<Clock::duration>(std::chrono::milliseconds(pauseMs), end - now));
  }
}

}  // namespace e2e
