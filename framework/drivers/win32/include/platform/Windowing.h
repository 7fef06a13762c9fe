// The window system's constants, MSG, the virtual-key codes, the dialog and message-box constants
// and the window functions are the platform's own (windows.h, commdlg.h).
#pragma once

#include "platform/Types.h"
