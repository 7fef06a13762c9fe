// What the text engine does on a machine without the picture fonts: another font with one
// warning, or no font at all without failing.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "framework/text/FreeTypeTextDriver.h"

namespace fw {
namespace {

// Runs the text driver against a fontconfig setup whose font folder is either DejaVu's or one that
// does not exist, and checks the family name, measurements, pixels and stderr. In both tests the
// folder guard comes before the driver, which picks up the environment on construction. The driver
// lives in an inner block, so stderr is collected after its destructor has run, and both tests
// expect exactly one line there however many calls were made.
const char kPGothic932[] = "\x82\x6c\x82\x72 \x82\x6f\x83\x53\x83\x56\x83\x62\x83\x4e";

LogicalFont PictureFont() {
  LogicalFont font;
  font.faceName = kPGothic932;
  font.pixelHeight = 16;
  return font;
}

// A fontconfig configuration that sees only the given font folder, in force while it lives.
// The engine reads it when it is constructed.
class FontFolderOnly {
public:
  explicit FontFolderOnly(const std::string& fontDir) {
    m_dir = std::filesystem::temp_directory_path() /
            ("gravnel-fonts-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "-" +
             ::testing::UnitTest::GetInstance()->current_test_info()->name());
    // This also creates m_dir itself, without which fonts.conf could not be opened. The test name
    // in the path keeps the two tests' folders apart.
    std::filesystem::create_directories(m_dir / "cache");
    // The stream is a temporary, so the file is flushed and closed at the end of this statement,
    // before the variable points to it.
    std::ofstream(m_dir / "fonts.conf") << "<?xml version=\"1.0\"?>\n<fontconfig>\n  <dir>" << fontDir
                                        << "</dir>\n  <cachedir>" << (m_dir / "cache").string()
                                        << "</cachedir>\n</fontconfig>\n";
    setenv("FONTCONFIG_FILE", (m_dir / "fonts.conf").c_str(), 1);
  }
  ~FontFolderOnly() {
    unsetenv("FONTCONFIG_FILE");
    std::error_code ignored;
    // The error_code overload reports failure without throwing, which a destructor must not do.
    std::filesystem::remove_all(m_dir, ignored);
  }
  const std::filesystem::path& Dir() const { return m_dir; }

private:
  std::filesystem::path m_dir;
};

// The search resumes one character after each hit, so overlapping matches count too: "aa" is found
// twice in "aaa".
int Count(const std::string& text, const std::string& what) {
  int n = 0;
  for (std::size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++n;
  return n;
}

TEST(TextFallbackTest, WithoutMonaAnotherFontDrawsAndOneWarningSaysSo) {
  FontFolderOnly only("/usr/share/fonts/truetype/dejavu");
  ::testing::internal::CaptureStderr();
  {
    FreeTypeTextDriver driver;
    // With start position 0, rfind can match only at the beginning, which makes this a prefix
    // test.
    EXPECT_EQ(driver.ResolvedFamily(PictureFont()).rfind("DejaVu", 0), 0u);
    EXPECT_GT(driver.MeasureText(PictureFont(), "abc").cx, 0);
    LogicalFont other = PictureFont();
    // A second size must not bring a second warning; the line count below checks that.
    other.pixelHeight = 20;
    driver.MeasureText(other, "abc");
    // The cell is that font's, however tall.
    SIZE size = driver.MeasureText(PictureFont(), "H");
    ASSERT_GT(size.cy, 0);
    std::vector<std::uint32_t> pixels(static_cast<std::size_t>(64) * size.cy, 0);
    Surface surface{pixels.data(), 64, size.cy, 64};
    driver.DrawLine(surface, RECT{0, 0, 64, size.cy}, 0, 0, PictureFont(), "H", 0x000000FF, 0, false, -1);
    int red = 0;
    // The text colour 0x000000FF has red in its low byte, while a surface pixel holds red from bit
    // 16 up.
    for (std::uint32_t p : pixels) red += (p >> 16) > 0;
    EXPECT_GT(red, 0);
  }
  std::string err = ::testing::internal::GetCapturedStderr();
  EXPECT_EQ(Count(err, "\n"), 1) << err;
  EXPECT_EQ(Count(err, "(Mona, Monapo)"), 1) << err;
}

TEST(TextFallbackTest, WithNoFontAtAllNothingIsDrawnButTheBackground) {
  FontFolderOnly only("/nonexistent-font-folder");
  ::testing::internal::CaptureStderr();
  {
    FreeTypeTextDriver driver;
    EXPECT_EQ(driver.ResolvedFamily(PictureFont()), "");
    SIZE size = driver.MeasureText(PictureFont(), "\x8a\xbf" "abc");
    EXPECT_EQ(size.cx, 0);
    // Without a font the width is 0, but the height is still the 16 pixels asked for.
    EXPECT_EQ(size.cy, 16);
    std::vector<std::uint32_t> pixels(32 * 20, 7);
    Surface surface{pixels.data(), 32, 20, 32};
    driver.DrawLine(surface, RECT{0, 0, 32, 20}, 0, 0, PictureFont(), "abc", 0xFF, 0xFF00, true, 1);
    // The buffer was filled with 7, so any write shows, including one of the background colour
    // 0xFF00 passed above.
    for (std::uint32_t p : pixels) ASSERT_EQ(p, 7u);
  }
  std::string err = ::testing::internal::GetCapturedStderr();
  EXPECT_EQ(Count(err, "\n"), 1) << err;
}

}  // namespace
}  // namespace fw
