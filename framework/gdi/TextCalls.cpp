// Text extents and DrawText on a device context, through the platform's text engine.
#include <climits>
#include <cstdint>
#include <cstring>
#include <string_view>

#include "framework/core/RectOps.h"
#include "framework/gdi/TextDriver.h"
#include "framework/gdi/DeviceContext.h"
#include "framework/gdi/MnemonicLine.h"
#include "framework/gdi/SurfaceFill.h"

BOOL GetTextExtentPoint32A(HDC hdc, LPCSTR text, int length, SIZE* size) {
  if (hdc == nullptr || size == nullptr || length < 0 || (text == nullptr && length > 0)) return FALSE;
  fw::TextDriver* engine = hdc->GetPlatform().text;
  if (engine == nullptr) return FALSE;
  *size = engine->MeasureText(hdc->SelectedFont()->Logical(),
                              std::string_view(text != nullptr ? text : "", static_cast<std::size_t>(length)));
  return TRUE;
}

int DrawTextA(HDC hdc, LPCSTR text, int length, RECT* rect, UINT /*format: only 0 is used*/) {
  if (hdc == nullptr || rect == nullptr || text == nullptr) return 0;
  fw::TextDriver* engine = hdc->GetPlatform().text;
  if (engine == nullptr) return 0;
  const std::string_view all(text, length < 0 ? std::strlen(text) : static_cast<std::size_t>(length));
  const fw::LogicalFont& font = hdc->SelectedFont()->Logical();
  const int lineHeight = engine->MeasureText(font, {}).cy;

  const RECT clip = fw::Intersect(*rect, hdc->Bounds());
  const bool window = !hdc->IsMemory();
  fw::Surface surface = hdc->Pixels();
  const bool canDraw = (window || surface.pixels != nullptr) && !fw::IsEmpty(clip);
  // Text drawn onto a held fill of its own background colour (the picture's bitmap, filled just
  // before) finds its cells holding that colour once the fill is written, so they are not
  // filled a second time: the same pixels, one pass fewer over the whole picture.
  fw::HeldFill* held = hdc->Held();
  const bool cellsFilled = canDraw && held != nullptr && !fw::IsEmpty(held->area) &&
                           held->pixel == fw::PixelFromColor(hdc->bkColor) && fw::Covers(held->area, clip);
  // Glyphs are drawn pixel by pixel over what the store holds, so a held fill goes first.
  if (canDraw && !window) fw::WriteHeld(surface, held);

  int y = rect->top;
  int lines = 0;
  std::size_t start = 0;
  while (start <= all.size()) {
    std::size_t end = all.find('\n', start);
    const bool last = end == std::string_view::npos;
    if (last) end = all.size();
    // A text that ends with a line feed has no further line: nothing follows it.
    if (last && start == end && lines > 0) break;
    const fw::MnemonicLine line = fw::ApplyMnemonicPrefix(all.substr(start, end - start));
    if (canDraw && y < clip.bottom && y + lineHeight > clip.top) {
      if (window) {
        // A window's pixels are not read back: each line's cells go to it whole, their
        // background first, then the glyphs.
        const int width = engine->MeasureText(font, line.bytes).cx;
        const RECT cells = fw::Intersect(RECT{rect->left, y, rect->left + width, y + lineHeight}, clip);
        hdc->PutWindow(cells, [&](const fw::Surface& part, POINT origin) {
          fw::Surface cellsStore = part;
          fw::FillSurface(cellsStore, RECT{0, 0, part.width, part.height}, fw::PixelFromColor(hdc->bkColor));
          const std::int64_t x = std::int64_t{rect->left} - origin.x, top = std::int64_t{y} - origin.y;
          if (x < INT_MIN || top < INT_MIN) return;
          engine->DrawLine(cellsStore, RECT{0, 0, part.width, part.height}, static_cast<int>(x),
                           static_cast<int>(top), font, line.bytes, hdc->textColor, hdc->bkColor, false,
                           line.underlineAt);
        });
      } else {
        engine->DrawLine(surface, clip, rect->left, y, font, line.bytes, hdc->textColor, hdc->bkColor, !cellsFilled,
                         line.underlineAt);
      }
    }
    ++lines;
    y += lineHeight;
    if (last) break;
    start = end + 1;
  }
  return lines * lineHeight;
}
