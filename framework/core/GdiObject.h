// Handles of graphics objects. Every kind derives from one base so that the platform's generic
// calls (GetStockObject, SelectObject, DeleteObject) take any of them, while a handle of one kind
// cannot be passed where another kind is wanted without a cast, as on the platform.
#pragma once

#include "framework/core/Types.h"

#include "platform/GdiObject.h"
