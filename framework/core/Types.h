// The platform's basic types, handles and constants, with the sizes the system's stored files and
// arithmetic depend on (BOOL, LONG and COLORREF are 32 bits on the platform the system was made for).
#pragma once

#include <cstddef>
#include <cstdint>

#include "platform/Types.h"

static_assert(sizeof(BOOL) == 4 && sizeof(LONG) == 4 && sizeof(COLORREF) == 4);
