// The window system's constants and its LOWORD, HIWORD, MAKELPARAM are the platform's own (windows.h).
#pragma once

#include "platform/Types.h"
