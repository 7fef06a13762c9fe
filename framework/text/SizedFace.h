// One font file opened at one pixel size, with its cell metrics and the glyphs drawn so far.
// Internal to the text engine: it is the only place that sees FreeType.
#pragma once

#include <ft2build.h>
#include FT_FREETYPE_H

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

namespace fw {

// A run of fully covered pixels in one row of a glyph, in bitmap coordinates.
struct GlyphSpan {
  std::int16_t y;
  std::int16_t x0;
  std::int16_t x1;  // exclusive
};

struct Glyph {
  int advance = 0;  // whole pixels, as the platform's text extents count them
  int left = 0;     // bitmap offset from the pen position
  int top = 0;      // bitmap top, in rows above the baseline
  int width = 0;
  int height = 0;
  // A 1-bit strike glyph is kept as its runs of set pixels, which draw as plain fills; an
  // anti-aliased one as its coverage, width * height values 0..255.
  bool mono = false;
  std::vector<GlyphSpan> spans;
  std::vector<std::uint8_t> coverage;
};

class SizedFace {
public:
  // Nothing when FreeType cannot open the file. `pixelHeight` is the em height.
  static std::unique_ptr<SizedFace> Open(FT_Library library, const std::string& file, int index,
                                         int pixelHeight, bool embolden, bool oblique);
  ~SizedFace();
  SizedFace(const SizedFace&) = delete;
  SizedFace& operator=(const SizedFace&) = delete;

  int Ascent() const { return m_ascent; }
  int CellHeight() const { return m_ascent + m_descent; }
  int UnderlineRow() const { return m_underlineRow; }  // from the cell top
  int UnderlineThickness() const { return m_underlineThickness; }
  bool UsesStrike() const { return m_strike; }

  // The glyph of a character, loaded on first use and kept. The reference stays valid until
  // the next call.
  const Glyph& GlyphFor(char32_t code);

  std::size_t Loads() const { return m_loads; }

private:
  SizedFace(FT_Face face, bool embolden, bool oblique);
  void LoadMetrics(int pixelHeight);
  Glyph Load(char32_t code);

  FT_Face m_face;
  bool m_embolden;
  bool m_oblique;
  bool m_strike = false;
  int m_ascent = 0;
  int m_descent = 0;
  int m_underlineRow = 0;
  int m_underlineThickness = 1;
  std::unordered_map<char32_t, Glyph> m_glyphs;
  std::size_t m_bytes = 0;
  std::size_t m_loads = 0;
};

}  // namespace fw
