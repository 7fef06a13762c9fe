// The virtual-key codes are the platform's own (windows.h).
#pragma once

#include "platform/Types.h"
