// Virtual-key codes of key messages (wParam of WM_KEYDOWN and WM_SYSKEYDOWN). Letters and digits
// are their upper-case ASCII codes, as on the platform.
#pragma once

#include "framework/core/Types.h"

#include "platform/VirtualKeys.h"
