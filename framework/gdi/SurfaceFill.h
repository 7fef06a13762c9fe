// Solid fills of pixel stores.
#pragma once

#include <cstdint>

#include "framework/core/Types.h"
#include "framework/drivers/Surface.h"

namespace fw {

// Writes `pixel` into `area` (already within the surface).
void FillSurface(const Surface& s, const RECT& area, std::uint32_t pixel);

}  // namespace fw
