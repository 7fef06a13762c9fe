// The stock graphics objects where the platform has none: this framework's, never deleted.
#pragma once

#include "framework/core/GdiObject.h"

inline constexpr int WHITE_BRUSH = 0;
inline constexpr int LTGRAY_BRUSH = 1;
inline constexpr int GRAY_BRUSH = 2;
inline constexpr int DKGRAY_BRUSH = 3;
inline constexpr int BLACK_BRUSH = 4;

inline constexpr int SYSTEM_FONT = 13;
inline constexpr int DEFAULT_BITMAP = 100;  // a memory device context's bitmap before any is selected

// A stock object of the platform, or NULL for an index that names none.
HGDIOBJ GetStockObject(int index);
