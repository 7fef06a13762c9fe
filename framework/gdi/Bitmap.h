// A device-dependent bitmap: the pixel store a memory device context draws into.
#pragma once

#include <cstdint>

#include "framework/core/GdiObject.h"

namespace fw {

// The largest bitmap the framework hands out: 64 Mi pixels (256 MiB). A picture file with
// thousands of long lines must fail to get its bitmap, not exhaust the machine's memory.
inline constexpr std::int64_t kMaxBitmapPixels = std::int64_t{1} << 26;

}  // namespace fw

#include "platform/Bitmap.h"
