// The graphics objects, bitmaps, fonts, stock objects and device contexts, their handles and
// calls are the platform's own (windows.h).
#pragma once

#include "platform/Types.h"
