// Where the dialog classes find the dialog back end the application runs on.
#pragma once

#include "framework/dlg/DialogDriver.h"

namespace fw {
// The application's dialog back end; nullptr when it has none (dialogs then cannot be shown).
DialogDriver* ApplicationDialogDriver();
}  // namespace fw
