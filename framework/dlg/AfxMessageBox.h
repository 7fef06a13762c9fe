// The framework's message box, modal to the dialog that is running. The framework's own
// validation messages go through it.
#pragma once

#include "framework/core/Types.h"
#include "framework/wnd/WindowConstants.h"

class CDialog;

int AfxMessageBox(LPCTSTR lpszText, UINT nType = MB_OK);

namespace fw {
// The same message, modal to `dialog`: data exchange runs while a dialog is being initialised,
// before it runs modally, and its messages belong over it all the same.
int DialogMessageBox(CDialog* dialog, LPCTSTR lpszText, UINT nType);
}  // namespace fw
