// The window system's functions are the platform's own (windows.h).
#pragma once

#include "platform/Types.h"
