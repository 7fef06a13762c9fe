// Stretched copy between 32-bit surfaces with the platform's default stretch mode (BLACKONWHITE).
#pragma once

#include "framework/core/Types.h"
#include "framework/winapi/wnd/Surface.h"

namespace fw {

// Copies the source rectangle (xs, ys, ws, hs) onto the destination rectangle (xd, yd, wd, hd).
// Enlarging repeats pixels; shrinking ANDs the pixels that fall onto one destination pixel, so a
// one-pixel dark line on a light ground survives any reduction, as users of the platform expect of
// shrunken text. A negative width or height mirrors that axis; the destination rectangle then
// spans [xd + wd, xd). Only destination pixels inside `clip` (already within `dst`) are computed,
// so the cost follows the visible area, never the nominal size. Returns the written area (empty
// when nothing was written); false when the source rectangle is not inside `src`. `dst` may be a
// part of the destination: its pixel (0, 0) is the destination's `origin`, and `clip` and the
// written area are in the destination's coordinates.
bool StretchSurface(const Surface& dst, const RECT& clip, int xd, int yd, int wd, int hd,
                    const Surface& src, int xs, int ys, int ws, int hs, RECT* written, POINT origin = POINT{0, 0});
// The area StretchSurface would write within `clip`, without writing it; false as there.
bool StretchedArea(const RECT& clip, int xd, int yd, int wd, int hd, const Surface& src, int xs, int ys, int ws,
                   int hs, RECT* area);

}  // namespace fw
