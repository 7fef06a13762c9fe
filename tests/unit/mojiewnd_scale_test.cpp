// The picture stretch's size and position, case by case, as users of the saver see them.
#include <gtest/gtest.h>

#include <cstring>

#include "saver/MojieScale.h"

namespace {

struct ScaleCase {
  const char* name;
  MojieScaleRules rules;
  float zoom;
  int width, height;          // bitmap
  int left, top, areaW, areaH;
  MojiePlacement expect;
};

constexpr MojieScaleRules kDefaults{TRUE, TRUE, 100, TRUE, FALSE};
constexpr MojieScaleRules kPlain{TRUE, FALSE, 100, FALSE, FALSE};  // no zooming, no shrink
constexpr MojieScaleRules kLevel200{FALSE, TRUE, 200, TRUE, FALSE};
constexpr MojieScaleRules kMaximize{TRUE, TRUE, 100, TRUE, TRUE};
constexpr MojieScaleRules kNoShrink{TRUE, TRUE, 100, FALSE, FALSE};

const ScaleCase kCases[] = {
    // The hundredth is a little less than 1/100, so a zoom of 1.0 loses one pixel each way.
    {"defaults", kDefaults, 1.0f, 500, 300, 0, 0, 1024, 768, {TRUE, 262, 234, 499, 299}},
    {"level 200, zoom ignored", kLevel200, 3.0f, 200, 100, 0, 0, 1024, 768, {TRUE, 312, 284, 399, 199}},
    // 1024/800 in single precision is 1.27999997: shrinking to fit also falls one pixel short.
    {"level 200 shrunk to fit", kLevel200, 1.0f, 800, 100, 0, 0, 1024, 768, {TRUE, 0, 320, 1023, 127}},
    {"exact size without zooming", kPlain, 1.0f, 500, 300, 0, 0, 1024, 768, {TRUE, 262, 234, 500, 300}},
    {"no shrink: larger than the area", kPlain, 1.0f, 2000, 1000, 0, 0, 1024, 768, {TRUE, -488, -116, 2000, 1000}},
    {"shrink to fit the height", kDefaults, 1.0f, 500, 1536, 0, 0, 1024, 768, {TRUE, 387, 0, 250, 768}},
    // Single-precision fit lies below 1024/3000: one pixel short.
    {"maximize wide", kMaximize, 1.0f, 3000, 100, 0, 0, 1024, 768, {TRUE, 0, 367, 1023, 34}},
    {"maximize narrow", kMaximize, 5.0f, 500, 100, 0, 0, 1024, 768, {TRUE, 0, 282, 1024, 204}},
    {"maximize ignores zoom 0", kMaximize, 0.0f, 500, 300, 0, 0, 1024, 768, {TRUE, 0, 77, 1024, 614}},
    {"zoom 0", kDefaults, 0.0f, 500, 300, 0, 0, 1024, 768, {TRUE, 512, 384, 0, 0}},
    {"zoom level 0", MojieScaleRules{TRUE, TRUE, 0, TRUE, FALSE}, 1.0f, 500, 300, 0, 0, 1024, 768, {TRUE, 512, 384, 0, 0}},
    // Mirrored over the same rectangle as zoom 1: x + width spans 262..761.
    {"negative zoom", kDefaults, -1.0f, 500, 300, 0, 0, 1024, 768, {TRUE, 761, 533, -499, -299}},
    {"negative level", MojieScaleRules{FALSE, TRUE, -100, TRUE, FALSE}, 1.0f, 500, 300, 0, 0, 1024, 768, {TRUE, 761, 533, -499, -299}},
    {"large zoom overhangs, centred", kNoShrink, 4.0f, 500, 300, 0, 0, 1024, 768, {TRUE, -487, -215, 1999, 1199}},
    // Margins 100 left, 20 right, 10 top, 50 bottom: the centre moves by half the differences.
    {"margins", kDefaults, 1.0f, 500, 300, 100, 10, 904, 708, {TRUE, 302, 214, 499, 299}},
    {"margins leave no room", kDefaults, 1.0f, 500, 300, 600, 0, -176, 768, {FALSE, 0, 0, 0, 0}},
    {"empty bitmap", kDefaults, 1.0f, 0, 16, 0, 0, 1024, 768, {FALSE, 0, 0, 0, 0}},
    {"empty lines only", kDefaults, 1.0f, 0, 0, 0, 0, 1024, 768, {FALSE, 0, 0, 0, 0}},
};

TEST(MojieScale, Table) {
  for (const ScaleCase& c : kCases) {
    const MojiePlacement p = PlaceMojie(c.rules, c.zoom, c.width, c.height, c.left, c.top, c.areaW, c.areaH);
    EXPECT_EQ(p.draw, c.expect.draw) << c.name;
    if (!c.expect.draw) continue;
    EXPECT_EQ(p.width, c.expect.width) << c.name;
    EXPECT_EQ(p.height, c.expect.height) << c.name;
    EXPECT_EQ(p.x, c.expect.x) << c.name;
    EXPECT_EQ(p.y, c.expect.y) << c.name;
  }
}

// For a zoom of 1.0 the stretched width at any level is the smallest whole number not below
// width x level / 100, less one.
TEST(MojieScale, ZoomLevelIsOneBelowTheCeiling) {
  for (int level : {50, 100, 150, 200, 300}) {
    for (int width : {37, 100, 200, 333}) {
      const MojiePlacement p = PlaceMojie(MojieScaleRules{FALSE, TRUE, level, FALSE, FALSE}, 1.0f, width, width,
                                          0, 0, 100000, 100000);
      const int ceiling = (width * level + 99) / 100;
      EXPECT_EQ(p.width, ceiling - 1) << "level " << level << " width " << width;
    }
  }
}

TEST(MojieScale, TheHundredthIsTheSinglePrecisionOne) {
  const float hundredth = 0.01f;
  unsigned bits;
  std::memcpy(&bits, &hundredth, sizeof bits);
  EXPECT_EQ(bits, 0x3C23D70Au);
  // A level of 100 scales by exactly that float, not by 1.
  const MojiePlacement p = PlaceMojie(MojieScaleRules{FALSE, TRUE, 100, FALSE, FALSE}, 1.0f, 1 << 24, 1, 0, 0, 1, 1);
  EXPECT_EQ(p.width, static_cast<int>(16777216.0 * 100 * static_cast<double>(hundredth)));
  EXPECT_EQ(p.width, 16777215);
}

// Zooms from a hand-edited file can be absurd: sizes and positions stay within 32 bits and the
// picture stays centred; a zoom that is not a number draws nothing.
TEST(MojieScale, AbsurdZoomsStayInRange) {
  const float zooms[] = {1e30f, -1e30f, 3.4e38f, __builtin_inff(), -__builtin_inff()};
  for (float z : zooms) {
    const MojiePlacement p = PlaceMojie(kNoShrink, z, 500, 300, 0, 0, 1024, 768);
    ASSERT_TRUE(p.draw);
    const long long cx = 2LL * p.x + p.width;  // twice the centre
    EXPECT_NEAR(cx, 1024, 1) << z;
    EXPECT_NEAR(2LL * p.y + p.height, 768, 1) << z;
    EXPECT_GE(p.width > 0 ? p.width : -static_cast<long long>(p.width), 1000000000LL) << z;
  }
  const MojiePlacement nan = PlaceMojie(kNoShrink, __builtin_nanf(""), 500, 300, 0, 0, 1024, 768);
  EXPECT_EQ(nan.width, 0);
  EXPECT_EQ(nan.height, 0);
}

}  // namespace
