// StretchBlt's pixel rules in the default stretch mode: repeat when enlarging, AND when shrinking,
// mirror on negative sizes, compute only the visible part.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "framework/gdi/StretchSurface.h"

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
