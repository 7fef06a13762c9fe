// The drivers that graphics calls without a device context to copy them from reach.
#include "framework/gdi/DeviceContext.h"

namespace fw {

// Until the application object carries the drivers, there is no window system to draw on:
// GetDC then gives NULL, as for a window that is gone.
const Platform& CurrentPlatform() {
  static const Platform none;
  return none;
}

}  // namespace fw
