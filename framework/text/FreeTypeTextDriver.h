// The platform's text engine on FreeType and fontconfig: code page 932 (or UTF-8) lines, fonts
// found through the shipped aliases, glyphs cached per face and size.
#pragma once

#include <cstddef>
#include <memory>

#include "framework/winapi/gdi/TextDriver.h"

namespace fw {

class FreeTypeTextDriver : public TextDriver {
public:
  FreeTypeTextDriver();
  ~FreeTypeTextDriver() override;
  FreeTypeTextDriver(const FreeTypeTextDriver&) = delete;
  FreeTypeTextDriver& operator=(const FreeTypeTextDriver&) = delete;

  SIZE MeasureText(const LogicalFont& font, std::string_view bytes) override;
  void DrawLine(Surface& surface, const RECT& clip, int x, int y, const LogicalFont& font,
                std::string_view bytes, COLORREF textColor, COLORREF background, bool opaque,
                int underlineAt) override;

  // The family and file a logical font resolved to ("" when none); for diagnostics and tests.
  std::string ResolvedFamily(const LogicalFont& font);
  std::string ResolvedFile(const LogicalFont& font);
  // Whether the font is drawn from an embedded bitmap strike at its size.
  bool UsesStrike(const LogicalFont& font);
  // Glyphs loaded from the font files since construction: a line measured or drawn again loads
  // none, which is what keeps a slide show's redraws cheap.
  std::size_t GlyphLoads() const;

private:
  struct State;
  std::unique_ptr<State> m_state;
};

}  // namespace fw
