// Waiting for what a test looks for. The limit is read on the steady clock, so time spent looking
// (captures, listing windows) counts as much as the pauses between looks.
#pragma once

#include <functional>

namespace e2e {

// Asks `done` until it says yes, pausing pauseMs between asks, for at most timeoutMs in all; it is
// asked once more when the time is up, so a slow machine still gets its last look. Whether it
// said yes.
bool WaitUntil(int timeoutMs, const std::function<bool()>& done, int pauseMs = 10);

}  // namespace e2e
