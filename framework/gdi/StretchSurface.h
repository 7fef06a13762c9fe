// Stretched copy between 32-bit surfaces with the platform's default stretch mode (BLACKONWHITE).
#pragma once

#include "framework/core/Types.h"
#include "framework/drivers/Surface.h"

namespace fw {

class BandWorkers;

// Copies the source rectangle (xs, ys, ws, hs) onto the destination rectangle (xd, yd, wd, hd).
// Enlarging repeats pixels; shrinking ANDs the pixels that fall onto one destination pixel, so a
// one-pixel dark line on a light ground survives any reduction, as users of the platform expect of
// shrunken text. A negative width or height mirrors that axis; the destination rectangle then
// spans [xd + wd, xd). Only destination pixels inside `clip` (already within `dst`) are computed,
// so the cost follows the visible area, never the nominal size. Returns the written area (empty
// when nothing was written); false when the source rectangle is not inside `src`.
// `workers` (may be null) make the rows of a large destination in bands at once.
bool StretchSurface(const Surface& dst, const RECT& clip, int xd, int yd, int wd, int hd,
                    const Surface& src, int xs, int ys, int ws, int hs, RECT* written,
                    BandWorkers* workers = nullptr);

// COLORREF (0x00BBGGRR) to the surfaces' 0x00RRGGBB and back.
constexpr std::uint32_t PixelFromColor(COLORREF c) {
  return ((c & 0xFFu) << 16) | (c & 0xFF00u) | ((c >> 16) & 0xFFu);
}
constexpr COLORREF ColorFromPixel(std::uint32_t p) {
  return ((p & 0xFFu) << 16) | (p & 0xFF00u) | ((p >> 16) & 0xFFu);
}

}  // namespace fw
