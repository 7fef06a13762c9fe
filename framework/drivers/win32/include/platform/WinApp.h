// On Windows the platform runs the thread's windows, messages and timers itself, and __argc and
// __argv are the C run-time's own.
#pragma once

#include <cstdlib>

#include "platform/Types.h"

class CWinApp;

namespace fw {

// The application keeps nothing of the thread here.
class UiThread {
public:
  explicit UiThread(CWinApp&) {}
};

}  // namespace fw
