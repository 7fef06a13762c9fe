// Where and how large a rendered picture lands in the drawing area: the show's scale arithmetic.
#pragma once

#include "framework/core/Types.h"

// The settings that decide the scale (from SaverSettings).
struct MojieScaleRules {
  BOOL zoomEffect = TRUE;
  BOOL zooming = TRUE;
  int zoomLevel = 100;
  BOOL shrink = TRUE;
  BOOL maximize = FALSE;
};

// The destination of the stretch; draw is FALSE when there is nothing to stretch (an empty
// bitmap or an area with no room), the area then only shows the cleared background.
struct MojiePlacement {
  BOOL draw = FALSE;
  int x = 0;
  int y = 0;
  int width = 0;   // negative: mirrored
  int height = 0;
};

// Bitmap of width x height pixels into the area (left, top, areaWidth, areaHeight) at the
// picture's zoom. The arithmetic keeps the precision the saver always had (single-precision
// fit and hundredth, double-precision scale), so pictures land on the same pixels as users know.
MojiePlacement PlaceMojie(const MojieScaleRules& rules, float zoom, int width, int height, int left,
                          int top, int areaWidth, int areaHeight);
