// Font resolution through the shipped aliases and the widths and cell height of the picture font,
// against the fonts installed on this machine (fonts-mona, fonts-monapo).
#include <fontconfig/fontconfig.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <numeric>
#include <string>
#include <vector>

#include "framework/text/FontAliases.h"
#include "framework/text/FreeTypeTextDriver.h"

namespace fw {
namespace {

// "ＭＳ Ｐゴシック" as the system names it, in code page 932.
const char kPGothic932[] = "\x82\x6c\x82\x72 \x82\x6f\x83\x53\x83\x56\x83\x62\x83\x4e";
const char kPGothicUtf8[] = "ＭＳ Ｐゴシック";

LogicalFont PictureFont(int pixels = 16) {
  LogicalFont font;
  font.faceName = kPGothic932;
  font.pixelHeight = pixels;
  return font;
}

// The C locale asks fontconfig for lang=en, which outranks a weakly bound family; every test here
// runs under it, as a saver started by a display manager often does.
class TextFontTest : public ::testing::Test {
protected:
  static void SetUpTestSuite() {
    setenv("LC_ALL", "C", 1);
    setenv("LANG", "C", 1);
    unsetenv("LANGUAGE");
    unsetenv("FC_LANG");
  }
};

TEST_F(TextFontTest, PictureFaceResolvesToMonasStrikeInTheCLocale) {
  FreeTypeTextDriver driver;
  EXPECT_EQ(driver.ResolvedFamily(PictureFont()), "Mona");
  EXPECT_TRUE(driver.UsesStrike(PictureFont()));
  LogicalFont utf8 = PictureFont();
  utf8.faceName = kPGothicUtf8;
  EXPECT_EQ(driver.ResolvedFamily(utf8), "Mona");
  LogicalFont latin = PictureFont();
  latin.faceName = "MS PGothic";
  EXPECT_EQ(driver.ResolvedFamily(latin), "Mona");
  // Other sizes are drawn from the outlines.
  EXPECT_FALSE(driver.UsesStrike(PictureFont(20)));
}

TEST_F(TextFontTest, RegisteredAliasesReachTheProcessConfigurationForGtk) {
  ASSERT_TRUE(RegisterFontAliases());
  EXPECT_EQ(FamilyInCurrentConfig(kPGothicUtf8), "Mona");
  // The process's configuration lives until fontconfig is shut down; this process ends it so
  // that the leak checker reports only real leaks.
  FcFini();
}

TEST_F(TextFontTest, UnknownFaceFallsBackToSomeInstalledFont) {
  FreeTypeTextDriver driver;
  LogicalFont font = PictureFont();
  font.faceName = "No Such Face Anywhere";
  EXPECT_FALSE(driver.ResolvedFamily(font).empty());
  SIZE size = driver.MeasureText(font, "abc");
  EXPECT_GT(size.cx, 0);
  EXPECT_GT(size.cy, 0);
}

struct Width {
  const char* what;
  const char* bytes;  // code page 932
  int advance;
};

// The widths the pictures were drawn with: those of the face they were made for at 12 points on
// a 96 dpi screen, which Mona's 16 px strike reproduces. Where Mona's outlines disagree ("W" 11,
// "?" 8 when hinted at 16 px), the strike decides.
const Width kWidths[] = {
    {"half-width space", " ", 5},
    {"full-width space", "\x81\x40", 11},
    {"full stop", ".", 3},
    {"ideographic comma", "\x81\x41", 11},
    {"ideographic full stop", "\x81\x42", 11},
    {"full-width comma", "\x81\x43", 11},
    {"full-width full stop", "\x81\x44", 11},
    {"kanji one", "\x88\xea", 16},
    {"kanji kan", "\x8a\xbf", 16},
    {"kanji ji", "\x8e\x9a", 16},
    {"W", "W", 12},
    {"question mark", "?", 7},
    {"exclamation mark", "!", 4},
    {"half-width katakana i", "\xb2", 9},
    {"full-width parenthesis", "\x81\x69", 8},
    {"katakana middle dot", "\x81\x45", 8},
    {"for all", "\x81\xcd", 16},
    {"acute accent", "\x81\x4c", 8},
    {"omega", "\x83\xd6", 16},
    {"logical and", "\x81\xc8", 16},
    {"full-width low line", "\x81\x51", 16},
    {"full-width less-than", "\x81\x83", 16},
};

TEST_F(TextFontTest, StrikeAdvancesAreThePublishedWidths) {
  FreeTypeTextDriver driver;
  for (const Width& w : kWidths) {
    SIZE size = driver.MeasureText(PictureFont(), w.bytes);
    EXPECT_EQ(size.cx, w.advance) << w.what;
    EXPECT_EQ(size.cy, 16) << w.what;
  }
}

TEST_F(TextFontTest, LineExtentIsTheSumOfTheStrikeAdvances) {
  // A face of our own: "　 ∧＿∧　（´・ω・）＜ｲ!W?"
  const std::vector<const char*> parts = {"\x81\x40", " ", "\x81\xc8", "\x81\x51", "\x81\xc8", "\x81\x40",
                                          "\x81\x69", "\x81\x4c", "\x81\x45", "\x83\xd6", "\x81\x45", "\x81\x6a",
                                          "\x81\x83", "\xb2", "!", "W", "?"};
  const std::vector<int> advances = {11, 5, 16, 16, 16, 11, 8, 8, 8, 16, 8, 8, 16, 9, 4, 12, 7};
  std::string line;
  for (const char* p : parts) line += p;
  FreeTypeTextDriver driver;
  SIZE size = driver.MeasureText(PictureFont(), line);
  EXPECT_EQ(size.cx, std::accumulate(advances.begin(), advances.end(), 0));
  EXPECT_EQ(size.cy, 16);
  // The same line saved as UTF-8 measures the same with a font that reads UTF-8.
  LogicalFont utf8 = PictureFont();
  utf8.utf8 = true;
  EXPECT_EQ(driver.MeasureText(utf8, "　 ∧＿∧　（´・ω・）＜ｲ!W?").cx, size.cx);
}

TEST_F(TextFontTest, CellHeightIsTheScaledWindowsAscentAndDescent) {
  FreeTypeTextDriver driver;
  EXPECT_EQ(driver.MeasureText(PictureFont(), "").cx, 0);
  EXPECT_EQ(driver.MeasureText(PictureFont(), "").cy, 16);
  // Mona's 896 + 128 units of 1024, each rounded: 14 + 2 at 16 px, 18 + 3 at 20 px.
  EXPECT_EQ(driver.MeasureText(PictureFont(20), "a").cy, 21);
  EXPECT_EQ(driver.MeasureText(PictureFont(20), "\x8a\xbf").cx, 20);
}

TEST_F(TextFontTest, AbsurdHeightsAreMeasuredWithoutFailing) {
  FreeTypeTextDriver driver;
  for (int pixels : {0, -5, 100000}) {
    SIZE size = driver.MeasureText(PictureFont(pixels), "\x8a\xbf" "a");
    EXPECT_GT(size.cy, 0) << pixels;
    EXPECT_LE(size.cy, 4096) << pixels;
  }
}

TEST_F(TextFontTest, MeasuringAndDrawingALineAgainLoadsNoGlyph) {
  FreeTypeTextDriver driver;
  std::string line;
  for (int i = 0; i < 30; ++i) line += "\x81\x40" "a";  // 60 characters, two distinct
  line[5] = 'W';
  driver.MeasureText(PictureFont(), line);
  std::size_t loads = driver.GlyphLoads();
  EXPECT_EQ(loads, 3u);
  std::vector<std::uint32_t> pixels(400 * 16);
  Surface surface{pixels.data(), 400, 16, 400};
  for (int i = 0; i < 5; ++i) {
    driver.MeasureText(PictureFont(), line);
    driver.DrawLine(surface, RECT{0, 0, 400, 16}, 0, 0, PictureFont(), line, 0, 0xFFFFFF, true, 3);
  }
  EXPECT_EQ(driver.GlyphLoads(), loads);
}

}  // namespace
}  // namespace fw
