// What the portable drawing code needs from the platform's text engine: a font resolved from the
// logical description the system asks for, the extent of one line, and one line drawn into a
// 32-bit surface. The FreeType + fontconfig engine is framework/text/FreeTypeTextDriver.
#pragma once

#include <string>
#include <string_view>

#include "framework/core/Types.h"
#include "framework/winapi/wnd/Surface.h"

namespace fw {

// A font as the platform's logical font record describes it. The engine resolves and caches the
// real face behind it, so building one per drawing costs nothing.
struct LogicalFont {
  // Bytes in the system's code page (932), as the system names the face: "ＭＳ Ｐゴシック".
  std::string faceName;
  // The character (em) height in pixels, as a negative height in the platform's record means;
  // the framework converts points with the screen's vertical resolution (12 pt at 96 dpi: 16).
  int pixelHeight = 16;
  int weight = 400;  // 400 normal, 700 bold; 0 means normal
  bool italic = false;
  bool underline = false;
  // How the bytes measured and drawn with it read, as the platform's character set of a font
  // picks the code page of its text calls: code page 932, or UTF-8 for a picture file in UTF-8.
  bool utf8 = false;

  bool operator==(const LogicalFont&) const = default;
};

class TextDriver {
public:
  virtual ~TextDriver() = default;

  // One line's extent: cx is the sum of the font's integer advances of the decoded characters,
  // cy the font's cell height (ascent + descent), also for an empty line. The bytes are one line:
  // a line feed in them is a character like any other, the caller breaks lines.
  virtual SIZE MeasureText(const LogicalFont& font, std::string_view bytes) = 0;

  // Draws one line with its cell's top-left corner at (x, y). With `opaque` the cell box
  // (x, y, x + MeasureText(...).cx, y + cy) is first filled with `background`. Glyphs are drawn in
  // `textColor`. Nothing lands outside `clip` or outside the surface. `underlineAt` is the byte
  // offset in `bytes` of the character that gets a mnemonic underline, or -1 for none.
  // Colours are the platform's COLORREF (0x00BBGGRR); the surface holds 0x00RRGGBB.
  virtual void DrawLine(Surface& surface, const RECT& clip, int x, int y, const LogicalFont& font,
                        std::string_view bytes, COLORREF textColor, COLORREF background,
                        bool opaque, int underlineAt) = 0;
};

}  // namespace fw
