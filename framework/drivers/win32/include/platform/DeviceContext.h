// The device context, its handle, constants and calls are the platform's own (windows.h).
#pragma once

#include "platform/Types.h"
