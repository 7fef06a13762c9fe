// HBITMAP is the platform's own bitmap.
#pragma once

#include "platform/Types.h"
