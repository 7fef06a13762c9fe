// Installs the dialog back end until the application object carries it.
#pragma once

#include "framework/drivers/DialogDriver.h"

namespace fw {
void InstallDialogDriver(DialogDriver* driver);
}  // namespace fw
