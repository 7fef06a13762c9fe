// The platform's stock graphics objects, shared by every device context and never deleted.
#pragma once

#include "framework/core/GdiObject.h"

#include "platform/StockObjects.h"
