// The dialog module's one entry point, which the program finds by name when it needs a dialog.
#include "framework/drivers/gtk/GtkPlatform.h"

extern "C" __attribute__((visibility("default"))) fw::DialogDriver* gravnel_create_dialog_driver() {
  return fw::CreateGtkDialogDriver().release();
}
