// HFONT is the platform's own font.
#pragma once

#include "platform/Types.h"
