// The dialog back end of the running application: the one the application object carries.
#include "framework/dlg/DialogPlatform.h"

#include "framework/wnd/WinApp.h"

namespace fw {

DialogDriver* ApplicationDialogDriver() {
  CWinApp* app = AfxGetApp();
  return app ? app->GetPlatform().dialogs : nullptr;
}

}  // namespace fw
