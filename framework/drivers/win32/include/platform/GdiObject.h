// The graphics handles are the platform's own, and CGdiObject keeps the link to its owner.
#pragma once

#include "platform/Types.h"
