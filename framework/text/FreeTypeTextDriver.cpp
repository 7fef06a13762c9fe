// Measuring and drawing lines of text with FreeType glyphs into 32-bit surfaces.
#include "framework/text/FreeTypeTextDriver.h"

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "framework/core/Diagnostic.h"
#include "framework/core/RectOps.h"
#include "framework/core/Utf8.h"
#include "framework/winapi/gdi/SurfaceFill.h"
#include "framework/text/FontAliases.h"
#include "framework/text/FontResolver.h"
#include "framework/text/SizedFace.h"
#include "framework/text/TextDecoder.h"

namespace fw {
namespace {

// A few fonts are used at a time (the picture font, maybe a dialog's); more are opened again.
constexpr std::size_t kMaxFaces = 8;
// Heights beyond this are drawn at this height: a glyph of a larger em would take megabytes.
constexpr int kMaxPixelHeight = 2048;

// Identity of a cached face. Height and weight are stored after limiting in EntryFor, so requests
// for 3000 and 2048 pixels share one entry. Underline and the text's encoding are left out because
// they don't change which face is opened.
struct FaceKey {
  std::string faceName;
  int pixelHeight;
  int weight;
  bool italic;
  bool operator==(const FaceKey&) const = default;
};

// An entry is kept even when opening failed, so a missing font is not looked up again on every
// call while its entry stays in the list.
struct FaceEntry {
  FaceKey key;
  ResolvedFont resolved;
  std::unique_ptr<SizedFace> face;  // null when no font could be had
};

// Mixes each 8-bit channel by coverage `a`, with 127 added so the division rounds to nearest. For
// d = 100, s = 200, a = 64: (12800 + 19100 + 127) / 255 = 125. The top byte of the result is zero.
std::uint32_t Blend(std::uint32_t dst, std::uint32_t src, unsigned a) {
  unsigned na = 255 - a;
  auto ch = [&](int shift) {
    unsigned d = (dst >> shift) & 0xFF, s = (src >> shift) & 0xFF;
    return ((s * a + d * na + 127) / 255) << shift;
  };
  return ch(16) | ch(8) | ch(0);
}

// The part of a box within `clip` (a non-empty part of the surface). Pen positions are summed in
// 64 bits, since a long line at a far x passes INT32_MAX; limited to the clip they fit a RECT.
RECT Within(const RECT& clip, std::int64_t left, std::int64_t top, std::int64_t right, std::int64_t bottom) {
  // A box wholly outside collapses to an empty one: with a clip of 0..100, edges 150 and 170 both
  // become 100, which callers see as nothing to draw.
  auto limit = [](std::int64_t v, LONG lo, LONG hi) {
    return static_cast<LONG>(std::clamp<std::int64_t>(v, lo, hi));
  };
  return RECT{limit(left, clip.left, clip.right), limit(top, clip.top, clip.bottom), limit(right, clip.left, clip.right),
              limit(bottom, clip.top, clip.bottom)};
}

// (x0, y0) is the glyph's top left corner on the surface and `color` is already in surface format.
// Mono glyphs are filled span by span, the others blended through their coverage bytes.
void Blit(Surface& s, const RECT& clip, std::int64_t x0, std::int64_t y0, const Glyph& g, std::uint32_t color) {
  const RECT box = Within(clip, x0, y0, x0 + g.width, y0 + g.height);
  if (IsEmpty(box)) return;
  if (g.mono) {
    for (const GlyphSpan& span : g.spans) {
      std::int64_t y = y0 + span.y;
      if (y < box.top || y >= box.bottom) continue;
      // Spans are half-open, x1 excluded, and are cut to the box so that no write leaves the clip.
      std::int64_t left = std::max<std::int64_t>(x0 + span.x0, box.left);
      std::int64_t right = std::min<std::int64_t>(x0 + span.x1, box.right);
      if (left < right) {
        std::uint32_t* row = s.Row(static_cast<int>(y));
        std::fill(row + left, row + right, color);
      }
    }
    return;
  }
  for (std::int64_t y = box.top; y < box.bottom; ++y) {
    std::uint32_t* row = s.Row(static_cast<int>(y));
    // Coverage rows are g.width bytes apart. A non-empty box starts at or after y0 and x0, so
    // neither index can go negative.
    const std::uint8_t* cov = g.coverage.data() + (y - y0) * g.width;
    for (std::int64_t x = box.left; x < box.right; ++x) {
      unsigned a = cov[x - x0];
      if (a == 255) {
        row[x] = color;
      } else if (a != 0) {
        row[x] = Blend(row[x], color, a);
      }
    }
  }
}

}  // namespace

// `chars` is a buffer reused by MeasureText and DrawLine; each call overwrites the line decoded
// before it.
struct FreeTypeTextDriver::State {
  FT_Library library = nullptr;
  FontResolver resolver;
  TextDecoder decoder;
  std::vector<FaceEntry> faces;  // most recently used last
  std::vector<DecodedChar> chars;
  // Counts from faces already dropped, kept so that the total of GlyphLoads does not fall on
  // eviction.
  std::size_t evictedLoads = 0;
  bool warned = false;

  FaceEntry& EntryFor(const LogicalFont& font);
};

// Finds or opens the face for a font and moves it to the back of the list. The returned reference
// holds only until the next call, since rotating, erasing or appending moves entries.
FaceEntry& FreeTypeTextDriver::State::EntryFor(const LogicalFont& font) {
  // A weight of zero or less means normal, 400; 1200 becomes 1000.
  FaceKey key{font.faceName, std::clamp(font.pixelHeight, 1, kMaxPixelHeight),
              font.weight <= 0 ? 400 : std::min(font.weight, 1000), font.italic};
  if (!faces.empty() && faces.back().key == key) return faces.back();
  for (auto it = faces.begin(); it != faces.end(); ++it) {
    if (it->key == key) {
      // Moves the hit to the back and keeps the order of the rest: A B C with a hit on A becomes B
      // C A.
      std::rotate(it, it + 1, faces.end());
      return faces.back();
    }
  }
  // The front entry is the least recently used. Its load count must be taken before erasing
  // destroys the face.
  if (faces.size() >= kMaxFaces) {
    if (faces.front().face) evictedLoads += faces.front().face->Loads();
    faces.erase(faces.begin());
  }

  // The face name comes in the system's code page, or as UTF-8 when it plainly is; fontconfig
  // wants UTF-8.
  std::string family;
  std::vector<DecodedChar> nameChars;
  decoder.DecodeLine(key.faceName, nameChars, IsMultibyteUtf8(key.faceName));
  for (const DecodedChar& c : nameChars) {
    char32_t cp = c.code;
    if (cp < 0x80) {
      family += static_cast<char>(cp);
    } else if (cp < 0x800) {
      family += static_cast<char>(0xC0 | (cp >> 6));
      family += static_cast<char>(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
      // Three-byte form, for example U+FF2D: 0xEF, 0xBC, 0xAD.
      family += static_cast<char>(0xE0 | (cp >> 12));
      family += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
      family += static_cast<char>(0x80 | (cp & 0x3F));
    } else {
      family += static_cast<char>(0xF0 | (cp >> 18));
      family += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
      family += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
      family += static_cast<char>(0x80 | (cp & 0x3F));
    }
  }

  FaceEntry entry{key, resolver.Resolve(family, key.weight, key.italic), nullptr};
  if (entry.resolved.found && library != nullptr) {
    entry.face = SizedFace::Open(library, entry.resolved.file, entry.resolved.index, key.pixelHeight,
                                 entry.resolved.embolden, entry.resolved.oblique);
  }
  // Said once per engine: the pictures still show, but their columns may not line up.
  std::vector<std::string> preferred = PreferredFamilies(family);
  // One flag serves both messages, so whichever comes first silences the other, for later fonts
  // too.
  if (!warned && !entry.face) {
    warned = true;
    AfxDiagnostic(("gravnel: no usable font for \"" + family + "\"; text is not drawn").c_str());
  } else if (!warned && !preferred.empty() &&
             std::find(preferred.begin(), preferred.end(), entry.resolved.family) == preferred.end()) {
    warned = true;
    AfxDiagnostic(("gravnel: none of the fonts for \"" + family + "\" (" + preferred[0] + ", " + preferred[1] +
                   ") is installed; using \"" + entry.resolved.family + "\", so text art may lose its alignment")
                      .c_str());
  }
  faces.push_back(std::move(entry));
  return faces.back();
}

FreeTypeTextDriver::FreeTypeTextDriver() : m_state(std::make_unique<State>()) {
  // Without a library, EntryFor leaves each face null: text then measures zero wide and no glyphs
  // are drawn.
  if (FT_Init_FreeType(&m_state->library) != 0) m_state->library = nullptr;
}

FreeTypeTextDriver::~FreeTypeTextDriver() {
  m_state->faces.clear();  // the faces belong to the library
  if (m_state->library != nullptr) FT_Done_FreeType(m_state->library);
}

// Sums the same advances DrawLine steps by, so measured and drawn widths agree. Empty text still
// yields the cell height, which DrawTextA uses as its line height. The sum is 64-bit and capped at
// INT32_MAX.
SIZE FreeTypeTextDriver::MeasureText(const LogicalFont& font, std::string_view bytes) {
  FaceEntry& entry = m_state->EntryFor(font);
  if (!entry.face) return {0, entry.key.pixelHeight};
  m_state->decoder.DecodeLine(bytes, m_state->chars, font.utf8);
  std::int64_t width = 0;
  for (const DecodedChar& c : m_state->chars) width += entry.face->GlyphFor(c.code).advance;
  return {static_cast<LONG>(std::min<std::int64_t>(width, INT32_MAX)), entry.face->CellHeight()};
}

// Draws one line whose cell has its top left corner at (x, y). The background of the whole line
// goes first, because filling cell by cell would wipe out parts of a glyph that reach into the
// next cell.
void FreeTypeTextDriver::DrawLine(Surface& surface, const RECT& clipRect, int x, int y,
                                  const LogicalFont& font, std::string_view bytes, COLORREF textColor,
                                  COLORREF background, bool opaque, int underlineAt) {
  if (surface.pixels == nullptr || surface.width <= 0 || surface.height <= 0) return;
  // Row writes further down have no bounds check of their own and rely on this cut to the surface.
  const RECT clip = Intersect(clipRect, RECT{0, 0, surface.width, surface.height});
  if (IsEmpty(clip)) return;

  FaceEntry& entry = m_state->EntryFor(font);
  SizedFace* face = entry.face.get();
  m_state->decoder.DecodeLine(bytes, m_state->chars, font.utf8);
  const std::vector<DecodedChar>& chars = m_state->chars;

  std::int64_t cell = face ? face->CellHeight() : entry.key.pixelHeight;
  if (opaque) {
    std::int64_t width = 0;
    if (face) {
      for (const DecodedChar& c : chars) width += face->GlyphFor(c.code).advance;
    }
    // Without a face the width is 0, so the box is empty and nothing is filled.
    FillSurface(surface, Within(clip, x, y, x + width, y + cell), PixelFromColor(background));
  }
  if (!face) return;

  std::uint32_t color = PixelFromColor(textColor);
  // Widened before adding, so a y near the int limit cannot overflow.
  std::int64_t baseline = static_cast<std::int64_t>(y) + face->Ascent();
  std::int64_t underlineTop = static_cast<std::int64_t>(y) + face->UnderlineRow();
  std::int64_t underlineBottom = underlineTop + face->UnderlineThickness();
  std::int64_t pen = x;
  for (std::size_t i = 0; i < chars.size(); ++i) {
    const Glyph& g = face->GlyphFor(chars[i].code);
    // `top` counts upward from the baseline: with y = 10 and an ascent of 14 the baseline is 24,
    // and a glyph with top 12 starts at row 12.
    Blit(surface, clip, pen + g.left, baseline - g.top, g, color);
    // Offsets are byte positions, so a character covers the bytes up to the next one's offset. For
    // a two-byte character at 4, an underlineAt of 4 or 5 both select it.
    int end = i + 1 < chars.size() ? chars[i + 1].offset : static_cast<int>(bytes.size());
    if (underlineAt >= chars[i].offset && underlineAt < end) {
      FillSurface(surface, Within(clip, pen, underlineTop, pen + g.advance, underlineBottom), color);
    }
    pen += g.advance;
  }
  // `pen` now stands at the line's right end, so the underline runs unbroken below spaces as well.
  if (font.underline) {
    FillSurface(surface, Within(clip, x, underlineTop, pen, underlineBottom), color);
  }
}

// Empty when the face could not be opened, even if a file was found. Asking counts as a use: it
// may open a face and evict another.
std::string FreeTypeTextDriver::ResolvedFamily(const LogicalFont& font) {
  FaceEntry& entry = m_state->EntryFor(font);
  return entry.face ? entry.resolved.family : std::string();
}

std::string FreeTypeTextDriver::ResolvedFile(const LogicalFont& font) {
  FaceEntry& entry = m_state->EntryFor(font);
  return entry.face ? entry.resolved.file : std::string();
}

bool FreeTypeTextDriver::UsesStrike(const LogicalFont& font) {
  FaceEntry& entry = m_state->EntryFor(font);
  return entry.face && entry.face->UsesStrike();
}

std::size_t FreeTypeTextDriver::GlyphLoads() const {
  std::size_t loads = m_state->evictedLoads;
  for (const FaceEntry& e : m_state->faces) {
    if (e.face) loads += e.face->Loads();
  }
  return loads;
}

}  // namespace fw
