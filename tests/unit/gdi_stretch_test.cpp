// StretchBlt's pixel rules in the default stretch mode: repeat when enlarging, AND when shrinking,
// mirror on negative sizes, compute only the visible part.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "framework/winapi/gdi/StretchSurface.h"

namespace {

struct Image {
  Image(int w, int h, std::uint32_t fill = 0) : pixels(static_cast<std::size_t>(w) * h, fill), w(w), h(h) {}
  fw::Surface S() { return fw::Surface{pixels.data(), w, h, w}; }
  std::uint32_t& At(int x, int y) { return pixels[static_cast<std::size_t>(y) * w + x]; }
  std::vector<std::uint32_t> pixels;
  int w, h;
};

constexpr std::uint32_t kWhite = 0xFFFFFF;
constexpr std::uint32_t kBlack = 0x000000;
constexpr std::uint32_t kMark = 0x123456;  // what the destination held before

RECT All(const Image& i) { return RECT{0, 0, i.w, i.h}; }

TEST(GdiStretch, EnlargingRepeatsEachPixel) {
  Image src(2, 2);
  src.At(0, 0) = 1; src.At(1, 0) = 2; src.At(0, 1) = 3; src.At(1, 1) = 4;
  Image dst(6, 4, kMark);
  RECT written;
  ASSERT_TRUE(fw::StretchSurface(dst.S(), All(dst), 0, 0, 6, 4, src.S(), 0, 0, 2, 2, &written));
  const std::uint32_t expect[4][6] = {{1, 1, 1, 2, 2, 2}, {1, 1, 1, 2, 2, 2}, {3, 3, 3, 4, 4, 4}, {3, 3, 3, 4, 4, 4}};
  for (int y = 0; y < 4; ++y)
    for (int x = 0; x < 6; ++x) EXPECT_EQ(dst.At(x, y), expect[y][x]) << x << "," << y;
  EXPECT_EQ(written.left, 0); EXPECT_EQ(written.top, 0); EXPECT_EQ(written.right, 6); EXPECT_EQ(written.bottom, 4);
}

// A one-pixel black line on white, shrunk by every factor from 2 to 9 in either direction, stays a
// black line: nearest-pixel sampling would lose it at most factors.
TEST(GdiStretch, ShrinkKeepsOnePixelLineVisible) {
  for (int factor = 2; factor <= 9; ++factor) {
    for (int offset = 0; offset < factor; ++offset) {
      const int n = 9 * factor;
      Image vertical(n, n, kWhite), horizontal(n, n, kWhite);
      for (int i = 0; i < n; ++i) {
        vertical.At(4 * factor + offset, i) = kBlack;
        horizontal.At(i, 4 * factor + offset) = kBlack;
      }
      Image a(9, 9, kMark), b(9, 9, kMark);
      RECT written;
      ASSERT_TRUE(fw::StretchSurface(a.S(), All(a), 0, 0, 9, 9, vertical.S(), 0, 0, n, n, &written));
      ASSERT_TRUE(fw::StretchSurface(b.S(), All(b), 0, 0, 9, 9, horizontal.S(), 0, 0, n, n, &written));
      for (int i = 0; i < 9; ++i) {
        EXPECT_EQ(a.At(4, i), kBlack) << "factor " << factor << " offset " << offset;
        EXPECT_EQ(a.At(3, i), kWhite);
        EXPECT_EQ(b.At(i, 4), kBlack) << "factor " << factor << " offset " << offset;
        EXPECT_EQ(b.At(i, 5), kWhite);
      }
    }
  }
}

TEST(GdiStretch, ShrinkAndsColourChannels) {
  Image src(2, 1);
  src.At(0, 0) = 0xF0F0F0;
  src.At(1, 0) = 0x3C3CFF;
  Image dst(1, 1, kMark);
  RECT written;
  ASSERT_TRUE(fw::StretchSurface(dst.S(), All(dst), 0, 0, 1, 1, src.S(), 0, 0, 2, 1, &written));
  EXPECT_EQ(dst.At(0, 0), 0x3030F0u);
}

TEST(GdiStretch, NegativeSizesMirrorOverTheSameRectangle) {
  Image src(3, 2);
  for (int y = 0; y < 2; ++y)
    for (int x = 0; x < 3; ++x) src.At(x, y) = static_cast<std::uint32_t>(10 * y + x + 1);
  struct Case { int xd, yd, wd, hd; bool mirrorX, mirrorY; };
  const Case cases[] = {
      {1, 1, 3, 2, false, false},
      {4, 1, -3, 2, true, false},   // spans x 1..3
      {1, 3, 3, -2, false, true},   // spans y 1..2
      {4, 3, -3, -2, true, true},
  };
  for (const Case& c : cases) {
    Image dst(5, 4, kMark);
    RECT written;
    ASSERT_TRUE(fw::StretchSurface(dst.S(), All(dst), c.xd, c.yd, c.wd, c.hd, src.S(), 0, 0, 3, 2, &written));
    EXPECT_EQ(written.left, 1); EXPECT_EQ(written.top, 1); EXPECT_EQ(written.right, 4); EXPECT_EQ(written.bottom, 3);
    for (int y = 0; y < 4; ++y)
      for (int x = 0; x < 5; ++x) {
        if (x < 1 || x > 3 || y < 1 || y > 2) {
          EXPECT_EQ(dst.At(x, y), kMark);
          continue;
        }
        const int sx = c.mirrorX ? 3 - x : x - 1;
        const int sy = c.mirrorY ? 2 - y : y - 1;
        EXPECT_EQ(dst.At(x, y), src.At(sx, sy)) << x << "," << y << " wd " << c.wd << " hd " << c.hd;
      }
  }
}

// A destination two billion pixels wide, mostly off the surface: only the visible columns are
// computed (this would take seconds and gigabytes otherwise), and the index arithmetic does not
// overflow at the far end.
TEST(GdiStretch, HugeZoomComputesOnlyTheVisiblePart) {
  Image src(4, 4);
  for (int y = 0; y < 4; ++y)
    for (int x = 0; x < 4; ++x) src.At(x, y) = static_cast<std::uint32_t>(4 * y + x);
  Image dst(8, 8, kMark);
  RECT written;
  const int huge = 2000000000;
  ASSERT_TRUE(fw::StretchSurface(dst.S(), All(dst), -huge / 2, -huge / 2, huge, huge, src.S(), 0, 0, 4, 4, &written));
  // The screen sits at the centre of the enlarged picture: source pixel (2, 2) begins there.
  for (int y = 0; y < 8; ++y)
    for (int x = 0; x < 8; ++x) EXPECT_EQ(dst.At(x, y), src.At(2, 2));
  // Only the far corner of the destination is on the surface: it shows the last source pixel.
  Image corner(8, 8, kMark);
  ASSERT_TRUE(fw::StretchSurface(corner.S(), All(corner), -huge + 4, -huge + 4, huge, huge, src.S(), 0, 0, 4, 4, &written));
  EXPECT_EQ(corner.At(3, 3), src.At(3, 3));
  EXPECT_EQ(corner.At(0, 0), src.At(3, 3));
  EXPECT_EQ(corner.At(4, 3), kMark);
  EXPECT_EQ(corner.At(3, 4), kMark);
  EXPECT_EQ(written.right, 4);
  EXPECT_EQ(written.bottom, 4);
}

TEST(GdiStretch, ClipAndDegenerateSizes) {
  Image src(2, 2, 7);
  Image dst(4, 4, kMark);
  RECT written;
  // Clipped to the upper-left quarter.
  ASSERT_TRUE(fw::StretchSurface(dst.S(), RECT{0, 0, 2, 2}, 0, 0, 4, 4, src.S(), 0, 0, 2, 2, &written));
  EXPECT_EQ(dst.At(1, 1), 7u);
  EXPECT_EQ(dst.At(2, 2), kMark);
  EXPECT_EQ(written.right, 2);
  // Zero destination or zero source: nothing written, not a failure.
  Image untouched(4, 4, kMark);
  ASSERT_TRUE(fw::StretchSurface(untouched.S(), All(untouched), 0, 0, 0, 4, src.S(), 0, 0, 2, 2, &written));
  ASSERT_TRUE(fw::StretchSurface(untouched.S(), All(untouched), 0, 0, 4, 4, src.S(), 0, 0, 0, 0, &written));
  EXPECT_EQ(written.right - written.left, 0);
  for (auto p : untouched.pixels) EXPECT_EQ(p, kMark);
  // A source rectangle outside the source is refused.
  EXPECT_FALSE(fw::StretchSurface(dst.S(), All(dst), 0, 0, 4, 4, src.S(), 1, 0, 2, 2, &written));
}

}  // namespace

// Every destination pixel against the rule written out directly: pixel i of an axis of D pixels
// covers the source span [i*S/D, max(that+1, (i+1)*S/D)), mirrored where the signs differ, and is
// the AND of what it covers. The cases reach the short spans of a preview (1 to 4 pixels, mixed),
// spans of 5 to 15 and just below and above 16 (where the shrink changes how it combines pixels), very long
// spans, a shrink in one axis only, mirroring, clipping, a source sub-rectangle and a destination
// hanging off the surface.
TEST(GdiStretch, ShrinkAgreesWithTheCoverageRuleEverywhere) {
  struct Case { int sw, sh, xs, ys, ws, hs, xd, yd, wd, hd; RECT clip; };
  const Case cases[] = {
      {804, 640, 0, 0, 804, 640, 9, 0, 301, 240, {0, 0, 320, 240}},     // the preview's 2.67x
      {60, 50, 0, 0, 60, 50, 0, 0, 40, 20, {0, 0, 64, 64}},             // 1.5x and 2.5x
      {61, 40, 0, 0, 61, 40, 2, 3, 11, 7, {0, 0, 64, 64}},              // 5 and 6, 5 and 6
      {100, 9, 0, 0, 100, 9, 1, 1, 7, 9, {0, 0, 64, 64}},               // 14.3x across, rows 1:1
      {128, 33, 0, 0, 128, 33, 0, 0, 8, 2, {0, 0, 64, 64}},             // exactly 16 across
      {135, 40, 0, 0, 135, 40, 0, 0, 8, 5, {0, 0, 64, 64}},             // 16 and 17 across
      {1000, 300, 0, 0, 1000, 300, 0, 0, 9, 4, {0, 0, 64, 64}},         // over a hundred across
      {50, 40, 3, 2, 40, 30, 50, 40, -13, -11, {0, 0, 64, 64}},         // mirrored both, sub-rectangle
      {50, 40, 0, 0, 50, 40, 5, 5, 17, 23, {0, 0, 64, 64}},             // shrunk across, enlarged down
      {50, 40, 0, 0, 50, 40, 5, 5, 70, 9, {0, 0, 64, 64}},              // enlarged across, shrunk down
      {97, 61, 0, 0, 97, 61, -20, -5, 40, 30, {3, 2, 15, 20}},          // off the surface, clipped
      {97, 61, 97, 0, -97, 61, 60, 10, -30, 20, {0, 0, 64, 64}},         // source mirrored too
      // Short spans in source order are made eight source columns at a time: rows shorter than
      // one such step, rows ending just before, at and after a step, fewer destination pixels
      // than a step holds, spans of 1 and 2, 3 and 4, all 3, all 4, and 4 to 9 rows per pixel.
      {7, 5, 0, 0, 7, 5, 0, 0, 3, 2, {0, 0, 64, 64}},                   // 2.33x, row of 7
      {9, 4, 0, 0, 9, 4, 0, 0, 4, 2, {0, 0, 64, 64}},                   // 2.25x, row of 9
      {13, 9, 0, 0, 13, 9, 1, 1, 5, 4, {0, 0, 64, 64}},                 // 2.6x, row of 13
      {16, 8, 0, 0, 16, 8, 0, 0, 8, 4, {0, 0, 64, 64}},                 // all 2, row of 16
      {23, 8, 0, 0, 23, 8, 0, 0, 9, 4, {0, 0, 64, 64}},                 // 2.56x, row of 23
      {31, 8, 0, 0, 31, 8, 0, 0, 12, 3, {0, 0, 64, 64}},                // 2.58x, row of 31
      {20, 8, 0, 0, 20, 8, 0, 0, 6, 4, {0, 0, 64, 64}},                 // 3 and 4, six pixels
      {130, 20, 0, 0, 130, 20, 0, 0, 100, 20, {0, 0, 128, 64}},         // 1 and 2, rows 1:1
      {210, 35, 0, 0, 210, 35, 0, 0, 60, 5, {0, 0, 64, 64}},            // 3 and 4, seven rows
      {90, 90, 0, 0, 90, 90, 0, 0, 30, 9, {0, 0, 64, 64}},              // all 3, ten rows
      {120, 72, 0, 0, 120, 72, 0, 0, 30, 9, {0, 0, 64, 64}},            // all 4, eight rows
      {300, 80, 7, 3, 250, 70, -40, 2, 120, 30, {10, 0, 60, 64}},       // 2.08x, sub-rectangle, clipped
  };
  std::uint32_t seed = 12345;
  auto next = [&seed] { seed = seed * 1664525u + 1013904223u; return seed >> 8; };
  for (const Case& c : cases) {
    Image src(c.sw, c.sh);
    // White with one bit cleared in about two pixels of what one destination pixel covers: the
    // AND of a span then stays informative however long the span is (random colours would AND to
    // black over a long span and hide a pixel left out).
    const std::int64_t area = std::max<std::int64_t>(1, (std::abs(c.ws) / std::max(1, std::abs(c.wd)) + 1) *
                                                            (std::abs(c.hs) / std::max(1, std::abs(c.hd)) + 1));
    for (auto& p : src.pixels) p = next() % area < 2 ? 0xFFFFFFu & ~(1u << next() % 24) : 0xFFFFFFu;
    const int dw = 320, dh = 240;
    Image dst(dw, dh, kMark);
    RECT written;
    ASSERT_TRUE(fw::StretchSurface(dst.S(), c.clip, c.xd, c.yd, c.wd, c.hd, src.S(), c.xs, c.ys, c.ws, c.hs, &written));
    auto span = [](std::int64_t i, std::int64_t d, std::int64_t s, std::int64_t* b, std::int64_t* e) {
      const bool mirror = (d < 0) != (s < 0);
      const std::int64_t dn = d < 0 ? -d : d, sn = s < 0 ? -s : s;
      const std::int64_t j = mirror ? dn - 1 - i : i;
      *b = j * sn / dn;
      *e = std::max(*b + 1, (j + 1) * sn / dn);
    };
    const int left = c.wd < 0 ? c.xd + c.wd : c.xd, top = c.hd < 0 ? c.yd + c.hd : c.yd;
    const int sLeft = c.ws < 0 ? c.xs + c.ws : c.xs, sTop = c.hs < 0 ? c.ys + c.hs : c.ys;
    for (int y = 0; y < dh; ++y)
      for (int x = 0; x < dw; ++x) {
        const bool inside = x >= left && x < left + std::abs(c.wd) && y >= top && y < top + std::abs(c.hd) &&
                            x >= c.clip.left && x < c.clip.right && y >= c.clip.top && y < c.clip.bottom;
        if (!inside) {
          ASSERT_EQ(dst.At(x, y), kMark) << x << "," << y;
          continue;
        }
        std::int64_t bx, ex, by, ey;
        span(x - left, c.wd, c.ws, &bx, &ex);
        span(y - top, c.hd, c.hs, &by, &ey);
        std::uint32_t v = 0xFFFFFFFFu;
        for (std::int64_t sy = by; sy < ey; ++sy)
          for (std::int64_t sx = bx; sx < ex; ++sx) v &= src.At(static_cast<int>(sLeft + sx), static_cast<int>(sTop + sy));
        ASSERT_EQ(dst.At(x, y), v) << "case " << (&c - cases) << " at " << x << "," << y;
      }
  }
}
