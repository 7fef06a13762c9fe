// The attributes of one picture, as a picture file's attribute lines set them.
#pragma once

#include <cstddef>

#include "framework/core/Types.h"

struct MojieInfo {
  int time = 20;                  // "Time=": ticks of 100 ms; the picture stays time + 1 ticks
  COLORREF foreColor = 0x000000;  // "ForeColor=": text colour, black
  COLORREF backColor = 0xEFEFEF;  // "BackColor=": background colour, light grey
  BOOL colorReverse = FALSE;      // "ColorReverse=": draw with the two colours swapped
  float zoom = 1.0f;              // "Zoom=": the picture's own scale
};

// Five 32-bit fields in this order, as the record was laid out where the pictures come from.
static_assert(sizeof(int) == 4 && sizeof(float) == 4);
static_assert(sizeof(MojieInfo) == 20);
static_assert(offsetof(MojieInfo, time) == 0 && offsetof(MojieInfo, foreColor) == 4 &&
              offsetof(MojieInfo, backColor) == 8 && offsetof(MojieInfo, colorReverse) == 12 &&
              offsetof(MojieInfo, zoom) == 16);
