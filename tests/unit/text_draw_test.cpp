// Drawing one line into a 32-bit surface: the opaque cell box, the text colour, clipping to the
// rectangle and the surface, mnemonic and font underlines, anti-aliased outlines.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "framework/text/FreeTypeTextDriver.h"

namespace fw {
namespace {

// The face name is written as byte escapes so that the encoding of this source file can't alter
// it.
const char kPGothic932[] = "\x82\x6c\x82\x72 \x82\x6f\x83\x53\x83\x56\x83\x62\x83\x4e";
// No drawing here can produce this marker by accident: its green part is 0x34, while mixes of red
// and blue have no green, and it differs from the one other text colour used.
constexpr std::uint32_t kUntouched = 0x00123456;
constexpr COLORREF kRed = 0x000000FF;   // COLORREF: red in the low byte
constexpr COLORREF kBlue = 0x00FF0000;
// Red as a COLORREF has the same number as a blue pixel, so a driver that forgot to swap the
// channels would fail the colour checks.
constexpr std::uint32_t kRedPixel = 0x00FF0000;  // surface: 0x00RRGGBB
constexpr std::uint32_t kBluePixel = 0x000000FF;

// The default of 16 pixels selects the font's 1-bit strike; tests that need blended outlines pass
// 23 or 24.
LogicalFont PictureFont(int pixels = 16) {
  LogicalFont font;
  font.faceName = kPGothic932;
  font.pixelHeight = pixels;
  return font;
}

// A surface inside a larger allocation, with guard pixels on every side (including the stride's
// slack), so that a write outside the surface shows up as a changed guard.
class GuardedSurface {
public:
  // For a 64 by 30 surface with a guard of 8, the stride is 64 + 16 + 3 = 83, there are 46 rows,
  // and the surface starts at element 8 * 83 + 8 = 672.
  GuardedSurface(int width, int height, int guard = 8)
      : m_guard(guard), m_stride(width + 2 * guard + 3), m_rows(height + 2 * guard),
        m_store(static_cast<std::size_t>(m_stride) * m_rows, kUntouched) {
    // The surface is set in the body because it points into the store, which is initialised after
    // it. A copy of this object would still point into the original's store.
    surface = Surface{m_store.data() + guard * m_stride + guard, width, height, m_stride};
  }
  // There is no range check here, so callers must stay within the surface's width and height.
  std::uint32_t At(int x, int y) const { return surface.Row(y)[x]; }
  bool GuardsUntouched() const {
    for (int row = 0; row < m_rows; ++row) {
      for (int col = 0; col < m_stride; ++col) {
        // Store positions are turned into surface coordinates: with a guard of 8, column 0 becomes
        // x = -8. The three slack columns come out beyond the width, so they count as guards too.
        int x = col - m_guard, y = row - m_guard;
        bool inside = x >= 0 && x < surface.width && y >= 0 && y < surface.height;
        if (!inside && m_store[static_cast<std::size_t>(row) * m_stride + col] != kUntouched) return false;
      }
    }
    return true;
  }
  Surface surface;

private:
  // The order of these members matters: the store's size is computed from the stride and the row
  // count, so both must be declared before it.
  int m_guard, m_stride, m_rows;
  std::vector<std::uint32_t> m_store;
};

// The right and bottom edges are exclusive, so this rectangle adds no clipping beyond the surface
// itself.
RECT Whole(const Surface& s) { return RECT{0, 0, s.width, s.height}; }

TEST(TextDrawTest, OpaqueLineFillsExactlyItsCellBoxAndDrawsInTheTextColour) {
  FreeTypeTextDriver driver;
  const std::string line = "ab\x8a\xbf";  // ab漢
  SIZE size = driver.MeasureText(PictureFont(), line);
  // The loop below uses a fixed height of 16, so the test stops here if the measured cell height
  // differs.
  ASSERT_EQ(size.cy, 16);
  GuardedSurface g(64, 30);
  driver.DrawLine(g.surface, Whole(g.surface), 3, 4, PictureFont(), line, kRed, kBlue, true, -1);
  int text = 0;
  for (int y = 0; y < 30; ++y) {
    for (int x = 0; x < 64; ++x) {
      bool inBox = x >= 3 && x < 3 + size.cx && y >= 4 && y < 4 + 16;
      std::uint32_t p = g.At(x, y);
      if (!inBox) {
        ASSERT_EQ(p, kUntouched) << x << "," << y;
      } else {
        // The 16 px strike is 1-bit: no blended pixels.
        ASSERT_TRUE(p == kBluePixel || p == kRedPixel) << x << "," << y << " " << std::hex << p;
        text += p == kRedPixel;
      }
    }
  }
  // A box filled with background alone would pass the loop, so a minimum of text pixels is
  // required as well.
  EXPECT_GT(text, 30);
  EXPECT_TRUE(g.GuardsUntouched());
}

TEST(TextDrawTest, TransparentLineLeavesTheBackgroundAlone) {
  FreeTypeTextDriver driver;
  GuardedSurface g(64, 30);
  // The three channels differ so that a swap would show: reversed, the pixel would be 0x00332211.
  // The background colour is passed although the line is transparent, and the loop fails if it
  // appears.
  driver.DrawLine(g.surface, Whole(g.surface), 3, 4, PictureFont(), "ab\x8a\xbf", RGB(0x11, 0x22, 0x33), kBlue,
                  false, -1);
  int text = 0;
  for (int y = 0; y < 30; ++y) {
    for (int x = 0; x < 64; ++x) {
      std::uint32_t p = g.At(x, y);
      ASSERT_TRUE(p == kUntouched || p == 0x00112233u) << std::hex << p;
      text += p == 0x00112233u;
    }
  }
  EXPECT_GT(text, 30);
}

TEST(TextDrawTest, NothingLandsOutsideTheClipOrTheSurface) {
  FreeTypeTextDriver driver;
  const std::string line = "\x8a\xbf\x8e\x9a" "WWW\x81\x40\x88\xea";
  struct Case {
    const char* name;
    RECT clip;
    int x, y;
  };
  // The last case starts only 647 below the largest int, so adding a large enough width or offset
  // to x would overflow.
  const Case cases[] = {
      {"clip inside the line", {10, 6, 30, 12}, 2, 2},
      {"line off the top left", {0, 0, 40, 20}, -9, -7},
      {"line off the bottom right", {0, 0, 40, 20}, 30, 12},
      {"clip larger than the surface", {-100, -100, 1000, 1000}, 25, 10},
      {"clip outside the surface", {50, 30, 90, 60}, 0, 0},
      {"empty clip", {10, 10, 10, 20}, 0, 0},
      {"far away coordinates", {0, 0, 40, 20}, 2147483000, -2147483000},
  };
  // 16 px draws the strike's runs, 23 px blends outline coverage: both paths are clipped.
  for (int pixels : {16, 23})
  for (const Case& c : cases) {
    GuardedSurface g(40, 20);
    // The opaque box, the glyphs and a mnemonic underline are all requested at once, so each of
    // them has to respect the clip.
    driver.DrawLine(g.surface, c.clip, c.x, c.y, PictureFont(pixels), line, kRed, kBlue, true, 2);
    bool drewSomething = false;
    for (int y = 0; y < 20; ++y) {
      for (int x = 0; x < 40; ++x) {
        // For the empty clip and the one outside the surface no pixel can satisfy this, so a
        // single changed pixel fails the case.
        bool inClip = x >= c.clip.left && x < c.clip.right && y >= c.clip.top && y < c.clip.bottom;
        if (g.At(x, y) != kUntouched) {
          drewSomething = true;
          ASSERT_TRUE(inClip) << c.name << " " << pixels << " px at " << x << "," << y;
        }
      }
    }
    EXPECT_TRUE(g.GuardsUntouched()) << c.name << " " << pixels << " px";
    if (std::string(c.name) == "clip inside the line") {
      // The line covers the whole clip: background and text both show inside it.
      EXPECT_TRUE(drewSomething);
      EXPECT_EQ(g.At(10, 6) == kUntouched, false);
    }
  }
}

// Pixels that differ between two drawings of the same line.
std::vector<std::pair<int, int>> Difference(const GuardedSurface& a, const GuardedSurface& b) {
  // Both surfaces must have the same size, since the loops use the first one's. Pixels are
  // collected row by row, so the first entry lies in the topmost row that differs.
  std::vector<std::pair<int, int>> diff;
  for (int y = 0; y < a.surface.height; ++y) {
    for (int x = 0; x < a.surface.width; ++x) {
      if (a.At(x, y) != b.At(x, y)) diff.push_back({x, y});
    }
  }
  return diff;
}

TEST(TextDrawTest, MnemonicUnderlineMarksOnlyThatCharacter) {
  FreeTypeTextDriver driver;
  struct Case {
    const char* name;
    std::string line;
    int underlineAt;
    std::string before;  // the bytes before the underlined character
    std::string marked;  // the underlined character
  };
  const Case cases[] = {
      {"ASCII in the middle", "aWc", 1, "a", "W"},
      {"double-byte character", "a\x8a\xbf" "c", 1, "a", "\x8a\xbf"},
      {"offset of a trail byte", "a\x8a\xbf" "c", 2, "a", "\x8a\xbf"},
      {"first character", "\x81\x40xy", 0, "", "\x81\x40"},
  };
  for (const Case& c : cases) {
    GuardedSurface plain(80, 20), marked(80, 20);
    driver.DrawLine(plain.surface, Whole(plain.surface), 2, 1, PictureFont(), c.line, kRed, kBlue, true, -1);
    driver.DrawLine(marked.surface, Whole(marked.surface), 2, 1, PictureFont(), c.line, kRed, kBlue, true,
                    c.underlineAt);
    // The character's span comes from measured widths: the line starts at x = 2, so the underline
    // should begin after the width of the preceding bytes and end before that plus the character's
    // own width.
    int left = 2 + driver.MeasureText(PictureFont(), c.before).cx;
    int right = left + driver.MeasureText(PictureFont(), c.marked).cx;
    auto diff = Difference(plain, marked);
    ASSERT_FALSE(diff.empty()) << c.name;
    // Every difference must lie in this row, which also limits the underline to a thickness of one
    // pixel.
    int row = diff.front().second;
    EXPECT_GE(row, 1) << c.name;
    EXPECT_LT(row, 1 + 16) << c.name;
    for (auto [x, y] : diff) {
      EXPECT_EQ(y, row) << c.name;
      EXPECT_GE(x, left) << c.name;
      EXPECT_LT(x, right) << c.name;
    }
    // The differences may have gaps where a glyph already had red ink in this row, so the unbroken
    // underline is checked in the marked drawing itself.
    for (int x = left; x < right; ++x) EXPECT_EQ(marked.At(x, row), kRedPixel) << c.name << " x " << x;
  }
}

// The sample has a space in the middle, so an underline drawn only beneath inked glyphs would
// fail.
TEST(TextDrawTest, UnderlinedFontUnderlinesTheWholeLine) {
  FreeTypeTextDriver driver;
  LogicalFont underlined = PictureFont();
  underlined.underline = true;
  GuardedSurface plain(80, 20), marked(80, 20);
  driver.DrawLine(plain.surface, Whole(plain.surface), 0, 0, PictureFont(), "a b", kRed, kBlue, true, -1);
  driver.DrawLine(marked.surface, Whole(marked.surface), 0, 0, underlined, "a b", kRed, kBlue, true, -1);
  int width = driver.MeasureText(PictureFont(), "a b").cx;
  auto diff = Difference(plain, marked);
  ASSERT_FALSE(diff.empty());
  int row = diff.front().second;
  for (int x = 0; x < width; ++x) EXPECT_EQ(marked.At(x, row), kRedPixel) << x;
  for (auto [x, y] : diff) EXPECT_LT(x, width);
}

TEST(TextDrawTest, OutlineSizesBlendTextIntoTheBackground) {
  FreeTypeTextDriver driver;
  GuardedSurface g(80, 30);
  // The opaque background matters here: without it the text would blend with the marker colour,
  // and the red and blue sums below would not hold.
  driver.DrawLine(g.surface, Whole(g.surface), 0, 0, PictureFont(24), "\x8a\xbf" "e", kRed, kBlue, true, -1);
  SIZE size = driver.MeasureText(PictureFont(24), "\x8a\xbf" "e");
  int blended = 0, full = 0;
  for (int y = 0; y < size.cy; ++y) {
    for (int x = 0; x < size.cx; ++x) {
      std::uint32_t p = g.At(x, y);
      unsigned r = (p >> 16) & 0xFF, green = (p >> 8) & 0xFF, b = p & 0xFF;
      // Every pixel is a mix of the two colours.
      ASSERT_EQ(green, 0u);
      // Red coverage replaces blue in equal measure, for example 100 red with 155 blue. The
      // tolerance of 1 allows for rounding.
      ASSERT_NEAR(static_cast<int>(r + b), 255, 1);
      blended += r > 0 && r < 255;
      full += r == 255;
    }
  }
  EXPECT_GT(blended, 10);
  EXPECT_GT(full, 10);
}

TEST(TextDrawTest, BoldDrawsHeavierThanRegular) {
  FreeTypeTextDriver driver;
  LogicalFont bold = PictureFont();
  bold.weight = 700;
  // The text is drawn without a background, so each changed pixel is ink; an opaque box would be
  // counted too and hide the difference in weight.
  auto count = [&](const LogicalFont& font) {
    GuardedSurface g(80, 20);
    driver.DrawLine(g.surface, Whole(g.surface), 0, 0, font, "\x8a\xbf" "H", kRed, kBlue, false, -1);
    int n = 0;
    for (int y = 0; y < 20; ++y) {
      for (int x = 0; x < 80; ++x) n += g.At(x, y) != kUntouched;
    }
    return n;
  };
  EXPECT_GT(count(bold), count(PictureFont()));
  // Equal widths are accepted, because bold only has to be no narrower.
  EXPECT_GE(driver.MeasureText(bold, "\x8a\xbf" "H").cx, driver.MeasureText(PictureFont(), "\x8a\xbf" "H").cx);
}

TEST(TextDrawTest, ItalicSlantsAnUprightFace) {
  FreeTypeTextDriver driver;
  // Mean column of the inked pixels in the top and the bottom rows of a drawn "|".
  auto lean = [&](const LogicalFont& font) {
    // The surface is exactly one 16 pixel line high, and starting at x = 4 leaves columns on the
    // left for ink that slants that way.
    GuardedSurface g(20, 16);
    driver.DrawLine(g.surface, Whole(g.surface), 4, 0, font, "|", kRed, kBlue, false, -1);
    double top = 0, bottom = 0;
    int nTop = 0, nBottom = 0;
    for (int y = 0; y < 16; ++y) {
      for (int x = 0; x < 20; ++x) {
        if (g.At(x, y) == kUntouched) continue;
        // Rows 0 to 5 count as top and 10 to 15 as bottom; the middle four are left out so that
        // the two means lie clearly apart.
        if (y < 6) top += x, ++nTop;
        if (y >= 10) bottom += x, ++nBottom;
      }
    }
    EXPECT_GT(nTop, 0);
    EXPECT_GT(nBottom, 0);
    // The checks above don't end the lambda, so the division is guarded here. A positive result
    // means the top lies further right: means of 7 and 5 give 2.
    return nTop > 0 && nBottom > 0 ? top / nTop - bottom / nBottom : 0.0;
  };
  LogicalFont italic = PictureFont();
  italic.italic = true;
  // An upright bar has the same mean column at both ends, so this also shows that the measurement
  // itself adds no slant.
  EXPECT_NEAR(lean(PictureFont()), 0.0, 0.01);
  EXPECT_GT(lean(italic), 1.0);
  EXPECT_EQ(driver.MeasureText(italic, "|").cy, 16);
}

}  // namespace
}  // namespace fw
