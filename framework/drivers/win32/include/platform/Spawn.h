// _P_WAIT is the C run-time's own, and GetModuleFileNameA the platform's.
#pragma once

#include <cstdio>  // the C run-time's _P_WAIT comes with it

#include "platform/Types.h"
