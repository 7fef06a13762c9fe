// The framework's message box, modal to the dialog that is running. The framework's own
// validation messages go through it.
#pragma once

#include "framework/core/Types.h"
#include "framework/dlg/DialogConstants.h"

int AfxMessageBox(LPCTSTR lpszText, UINT nType = MB_OK);
