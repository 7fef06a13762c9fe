/*
 * Builds the picture a check expects, words the differences from a captured one, and searches a
 * capture for a rendered label. All three work on Pixels in plain loops and keep no state between
 * calls.
 */
#include "tests/wine/support/PictureCheck.h"

#include <algorithm>
#include <cstdio>
#include <sstream>

namespace wine {

Pixels ExpectedPicture(const std::vector<Pixels>& lines, std::uint32_t ground, int width, int height) {
  Pixels out{width, height, std::vector<std::uint32_t>(static_cast<std::size_t>(width) * height, ground)};
  int bitmapWidth = 0, lineHeight = 0;
  for (const Pixels& l : lines) bitmapWidth = std::max(bitmapWidth, l.width), lineHeight = std::max(lineHeight, l.height);
  const int bitmapHeight = lineHeight * static_cast<int>(lines.size());
  // An odd remainder goes to the right or bottom: width 240 with a bitmap of 101 gives left 69 and
  // 70 columns after it. A bitmap larger than the area makes these negative, and the bounds test
  // below then crops it.
  const int left = (width - bitmapWidth) / 2, top = (height - bitmapHeight) / 2;
  for (std::size_t i = 0; i < lines.size(); ++i)
    for (int y = 0; y < lines[i].height; ++y)
      for (int x = 0; x < lines[i].width; ++x) {
        const int sx = left + x, sy = top + static_cast<int>(i) * lineHeight + y;
        if (sx >= 0 && sy >= 0 && sx < width && sy < height)
          out.rgb[static_cast<std::size_t>(sy) * width + sx] = lines[i].At(x, y);
      }
  return out;
}

std::string Differences(const Pixels& expected, const Pixels& seen) {
  // Equal sizes are settled first because the loops index both pictures with the same coordinates.
  if (expected.width != seen.width || expected.height != seen.height)
    return "the area is " + std::to_string(seen.width) + "x" + std::to_string(seen.height) + ", not " +
           std::to_string(expected.width) + "x" + std::to_string(expected.height);
  std::ostringstream out;
  int count = 0;
  for (int y = 0; y < seen.height; ++y)
    for (int x = 0; x < seen.width; ++x) {
      if (expected.At(x, y) == seen.At(x, y)) continue;
      // Counting goes on past the eighth difference, so the total is complete though the list is
      // cut.
      if (++count <= 8) {
        char text[64];
        std::snprintf(text, sizeof text, " (%d,%d) is %06X not %06X;", x, y, seen.At(x, y), expected.At(x, y));
        out << text;
      }
    }
  if (count == 0) return "";
  return std::to_string(count) + " pixels differ:" + out.str();
}

bool FindPattern(const Pixels& capture, const Pixels& pattern, std::uint32_t ground, Found& at) {
  // The box starts inside out; right still at -1 means the pattern is all ground.
  int left = pattern.width, top = pattern.height, right = -1, bottom = -1;
  for (int y = 0; y < pattern.height; ++y)
    for (int x = 0; x < pattern.width; ++x)
      if (pattern.At(x, y) != ground)
        left = std::min(left, x), top = std::min(top, y), right = std::max(right, x), bottom = std::max(bottom, y);
  if (right < 0) return false;
  // The first drawn pixel of the top row anchors each place tried.
  int anchor = left;
  while (pattern.At(anchor, top) == ground) ++anchor;
  // Starting cx at anchor - left keeps ox from going negative: with left 2 and anchor 5, cx 3
  // tries ox 0.
  for (int cy = 0; cy + (bottom - top) < capture.height; ++cy)
    for (int cx = anchor - left; cx < capture.width; ++cx) {
      const int ox = cx - (anchor - left);
      if (capture.At(cx, cy) != pattern.At(anchor, top) || ox + (right - left) >= capture.width) continue;
      bool same = true;
      // Ground pixels inside the box must match too.
      for (int y = top; y <= bottom && same; ++y)
        for (int x = left; x <= right && same; ++x) same = pattern.At(x, y) == capture.At(ox + x - left, cy + y - top);
      if (same) {
        // This is the cut box's corner, not the pattern's origin.
        at = Found{ox, cy};
        return true;
      }
    }
  return false;
}

}  // namespace wine
