// The platform's graphics device interface as the system calls it: graphics objects (brushes,
// device-dependent bitmaps, logical fonts realised by the text engine when text is measured or
// drawn, the stock objects shared by every device context and never deleted), the device
// context where drawing goes (a window's, a foreign host window's or the whole screen's client
// area, or a memory bitmap) with its selected objects and colours, and the drawing calls on it.
#pragma once

#include <cstdint>

#include "framework/core/Types.h"

#include "platform/Gdi.h"

namespace fw {

// The largest bitmap the framework hands out: 64 Mi pixels (256 MiB). A picture file with
// thousands of long lines must fail to get its bitmap, not exhaust the machine's memory.
inline constexpr std::int64_t kMaxBitmapPixels = std::int64_t{1} << 26;

// A memory context (one CreateCompatibleDC made), which its CDC deletes; each platform answers.
bool IsMemoryDC(HDC hdc);

}  // namespace fw
