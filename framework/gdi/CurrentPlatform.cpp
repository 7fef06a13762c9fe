// The drivers that graphics calls without a device context to copy them from reach: the
// application object's, the one place the platform is kept.
#include "framework/gdi/DeviceContext.h"
#include "framework/wnd/WinApp.h"

namespace fw {

const Platform& CurrentPlatform() {
  // Before the application exists there is no window system to draw on: GetDC then gives NULL,
  // as for a window that is gone.
  static const Platform none;
  CWinApp* app = AfxGetApp();
  return app != nullptr ? app->GetPlatform() : none;
}

}  // namespace fw
