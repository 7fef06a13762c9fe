// What a drawn picture must look like, from the lines as render_text draws them in the picture's
// colours: each line at its own size, stacked a line height apart, the whole centred in the
// drawing area, the background colour everywhere else. And where a rendered label lies in a
// capture.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "tests/wine/support/WineSession.h"

namespace wine {

// The lines' bitmap (as wide as the widest line, a line height per line) copied at its own size,
// centred in a width x height area of the ground colour.
Pixels ExpectedPicture(const std::vector<Pixels>& lines, std::uint32_t ground, int width, int height);
// Empty when both are alike; else how many pixels differ and the first few.
std::string Differences(const Pixels& expected, const Pixels& seen);

// Where `pattern`, cut to its pixels that are not `ground`, lies in `capture` pixel for pixel.
struct Found {
  int x = 0, y = 0;
};
bool FindPattern(const Pixels& capture, const Pixels& pattern, std::uint32_t ground, Found& at);

}  // namespace wine
