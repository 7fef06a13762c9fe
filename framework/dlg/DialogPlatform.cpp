// The dialog back end of the running application.
#include "framework/dlg/DialogPlatform.h"

#include "framework/dlg/DialogPlatformHook.h"

namespace fw {

namespace {
DialogDriver*& InstalledDriver() {
  static DialogDriver* driver = nullptr;
  return driver;
}
}  // namespace

void InstallDialogDriver(DialogDriver* driver) { InstalledDriver() = driver; }
DialogDriver* ApplicationDialogDriver() { return InstalledDriver(); }

}  // namespace fw
