// The device context: where drawing goes (a window's, a foreign host window's or the whole
// screen's client area, or a memory bitmap), with its selected objects and colours, and the
// platform's drawing calls on it.
#pragma once

#include "framework/core/Types.h"
#include "framework/gdi/Bitmap.h"
#include "framework/gdi/Font.h"
#include "framework/gdi/StockObjects.h"

#include "platform/DeviceContext.h"

namespace fw {
// A memory context (one CreateCompatibleDC made), which its CDC deletes; each platform answers.
bool IsMemoryDC(HDC hdc);
}  // namespace fw
