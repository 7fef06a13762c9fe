// Glyph loading and rasterising with FreeType, and the glyph cache of one face at one size.
#include "framework/text/SizedFace.h"

#include FT_BITMAP_H
#include FT_SYNTHESIS_H
#include FT_TRUETYPE_TABLES_H

#include <algorithm>
#include <cmath>

namespace fw {
namespace {

// A face's cache is emptied when its glyphs would take more than this. A whole Japanese font at
// picture size (some 8000 glyphs of at most 16 x 16) fits many times over.
constexpr std::size_t kMaxCacheBytes = 8u << 20;

int ScaleRounded(long units, int pixels, int unitsPerEm) {
  return static_cast<int>(std::lround(static_cast<double>(units) * pixels / unitsPerEm));
}

void CopyBitmap(const FT_Bitmap& bitmap, Glyph& glyph) {
  glyph.width = static_cast<int>(bitmap.width);
  glyph.height = static_cast<int>(bitmap.rows);
  glyph.coverage.assign(static_cast<std::size_t>(glyph.width) * glyph.height, 0);
  int pitch = bitmap.pitch < 0 ? -bitmap.pitch : bitmap.pitch;
  for (int y = 0; y < glyph.height; ++y) {
    // A negative pitch means the rows are stored bottom up.
    const unsigned char* row = bitmap.buffer + static_cast<std::ptrdiff_t>(bitmap.pitch < 0 ? glyph.height - 1 - y : y) * pitch;
    std::uint8_t* out = glyph.coverage.data() + static_cast<std::size_t>(y) * glyph.width;
    for (int x = 0; x < glyph.width; ++x) {
      if (bitmap.pixel_mode == FT_PIXEL_MODE_MONO) {
        out[x] = (row[x >> 3] & (0x80 >> (x & 7))) ? 255 : 0;
      } else {
        unsigned grays = bitmap.num_grays > 1 ? bitmap.num_grays - 1 : 255;
        out[x] = static_cast<std::uint8_t>(row[x] * 255u / grays);
      }
    }
  }
}

// Replaces a 0/255 coverage by its runs; glyphs are far smaller than a 16-bit coordinate.
void ToSpans(Glyph& glyph) {
  for (int y = 0; y < glyph.height; ++y) {
    const std::uint8_t* row = glyph.coverage.data() + static_cast<std::size_t>(y) * glyph.width;
    int x = 0;
    while (x < glyph.width) {
      while (x < glyph.width && row[x] == 0) ++x;
      int start = x;
      while (x < glyph.width && row[x] != 0) ++x;
      if (x > start) {
        glyph.spans.push_back({static_cast<std::int16_t>(y), static_cast<std::int16_t>(start), static_cast<std::int16_t>(x)});
      }
    }
  }
  glyph.coverage.clear();
  glyph.coverage.shrink_to_fit();
}

}  // namespace

std::unique_ptr<SizedFace> SizedFace::Open(FT_Library library, const std::string& file, int index,
                                           int pixelHeight, bool embolden, bool oblique) {
  FT_Face face = nullptr;
  if (FT_New_Face(library, file.c_str(), index, &face) != 0) return nullptr;
  // The legacy character maps of old Japanese fonts are no use to a Unicode text.
  if (FT_Select_Charmap(face, FT_ENCODING_UNICODE) != 0 && face->num_charmaps > 0) {
    FT_Set_Charmap(face, face->charmaps[0]);
  }
  std::unique_ptr<SizedFace> sized(new SizedFace(face, embolden, oblique));
  sized->LoadMetrics(pixelHeight);
  return sized;
}

SizedFace::SizedFace(FT_Face face, bool embolden, bool oblique)
    : m_face(face), m_embolden(embolden), m_oblique(oblique) {}

SizedFace::~SizedFace() { FT_Done_Face(m_face); }

void SizedFace::LoadMetrics(int pixelHeight) {
  bool scalable = FT_IS_SCALABLE(m_face);
  if (scalable) {
    // An exact embedded strike is chosen by FreeType here and used by the default load flags;
    // it is the design the widths of the text art were made for.
    FT_Set_Pixel_Sizes(m_face, 0, static_cast<FT_UInt>(pixelHeight));
  } else if (m_face->num_fixed_sizes > 0) {
    // A bitmap-only font: the strike nearest to the height asked for.
    int best = 0;
    for (int i = 1; i < m_face->num_fixed_sizes; ++i) {
      if (std::abs(m_face->available_sizes[i].height - pixelHeight) <
          std::abs(m_face->available_sizes[best].height - pixelHeight)) {
        best = i;
      }
    }
    FT_Select_Size(m_face, best);
  }
  for (int i = 0; i < m_face->num_fixed_sizes; ++i) {
    if (m_face->available_sizes[i].y_ppem == static_cast<FT_Pos>(pixelHeight) << 6) m_strike = !m_oblique;
  }
  if (!scalable) m_strike = true;

  // The cell is the font's Windows ascent and descent scaled, as the platform's text extents
  // report it (16 for Mona at 16 px, where FreeType's rounded-out metrics would say 17).
  auto* os2 = static_cast<TT_OS2*>(FT_Get_Sfnt_Table(m_face, FT_SFNT_OS2));
  int upem = m_face->units_per_EM;
  if (scalable && os2 != nullptr && upem > 0 && os2->usWinAscent + os2->usWinDescent > 0) {
    m_ascent = ScaleRounded(os2->usWinAscent, pixelHeight, upem);
    m_descent = ScaleRounded(os2->usWinDescent, pixelHeight, upem);
  } else {
    m_ascent = static_cast<int>((m_face->size->metrics.ascender + 63) >> 6);
    m_descent = static_cast<int>((-m_face->size->metrics.descender + 63) >> 6);
  }
  if (m_ascent + m_descent <= 0) m_ascent = std::max(pixelHeight, 1), m_descent = 0;

  int below = 0;
  if (scalable && upem > 0) {
    below = std::max(0, ScaleRounded(-m_face->underline_position, pixelHeight, upem));
    m_underlineThickness = std::max(1, ScaleRounded(m_face->underline_thickness, pixelHeight, upem));
  }
  // The underline stays inside the cell, which is all that is ever cleared behind a line.
  int cell = m_ascent + m_descent;
  m_underlineThickness = std::min(m_underlineThickness, cell);
  m_underlineRow = std::clamp(m_ascent + below, 0, cell - m_underlineThickness);
}

const Glyph& SizedFace::GlyphFor(char32_t code) {
  auto it = m_glyphs.find(code);
  if (it != m_glyphs.end()) return it->second;
  Glyph glyph = Load(code);
  std::size_t bytes = glyph.coverage.size() + glyph.spans.size() * sizeof(GlyphSpan) + sizeof(Glyph) + 32;
  if (m_bytes + bytes > kMaxCacheBytes) {
    m_glyphs.clear();
    m_bytes = 0;
  }
  m_bytes += bytes;
  return m_glyphs.emplace(code, std::move(glyph)).first->second;
}

Glyph SizedFace::Load(char32_t code) {
  ++m_loads;
  Glyph glyph;
  FT_UInt index = FT_Get_Char_Index(m_face, code);  // 0, the font's own missing-glyph, if none
  FT_Int32 flags = FT_LOAD_DEFAULT;
  if (m_oblique) flags |= FT_LOAD_NO_BITMAP;  // slanting needs the outline
  if (FT_Load_Glyph(m_face, index, flags) != 0 && FT_Load_Glyph(m_face, 0, flags) != 0) return glyph;
  FT_GlyphSlot slot = m_face->glyph;
  if (slot->format == FT_GLYPH_FORMAT_OUTLINE) {
    if (m_oblique) FT_GlyphSlot_Oblique(slot);
    if (m_embolden) FT_GlyphSlot_Embolden(slot);
    if (FT_Render_Glyph(slot, FT_RENDER_MODE_NORMAL) != 0) {
      glyph.advance = static_cast<int>((slot->advance.x + 32) >> 6);
      return glyph;
    }
  } else if (m_embolden) {
    FT_GlyphSlot_Embolden(slot);
  }
  glyph.advance = static_cast<int>((slot->advance.x + 32) >> 6);
  glyph.left = slot->bitmap_left;
  glyph.top = slot->bitmap_top;
  const FT_Bitmap& bitmap = slot->bitmap;
  if (bitmap.buffer == nullptr || bitmap.width == 0 || bitmap.rows == 0) return glyph;
  glyph.mono = bitmap.pixel_mode == FT_PIXEL_MODE_MONO;
  if (bitmap.pixel_mode == FT_PIXEL_MODE_MONO) {
    CopyBitmap(bitmap, glyph);
    ToSpans(glyph);
  } else if (bitmap.pixel_mode == FT_PIXEL_MODE_GRAY) {
    CopyBitmap(bitmap, glyph);
  } else if (bitmap.pixel_mode == FT_PIXEL_MODE_GRAY2 || bitmap.pixel_mode == FT_PIXEL_MODE_GRAY4) {
    FT_Bitmap gray;
    FT_Bitmap_Init(&gray);
    if (FT_Bitmap_Convert(slot->library, &bitmap, &gray, 1) == 0) CopyBitmap(gray, glyph);
    FT_Bitmap_Done(slot->library, &gray);
  }
  return glyph;
}

}  // namespace fw
