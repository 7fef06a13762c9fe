// The GTK dialog driver's factory, without GTK's headers.
#pragma once

#include <memory>

#include "framework/dlg/DialogDriver.h"

namespace fw {

// GTK itself starts with the first dialog, so the saver modes never pay for it.
std::unique_ptr<DialogDriver> CreateGtkDialogDriver();

}  // namespace fw
