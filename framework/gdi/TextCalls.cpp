// Text extents and DrawText on a device context, through the platform's text engine.
#include <algorithm>
#include <cstring>
#include <string_view>

#include "framework/drivers/PendingFill.h"
#include "framework/drivers/TextDriver.h"
#include "framework/gdi/DeviceContext.h"
#include "framework/gdi/MnemonicLine.h"
#include "framework/gdi/StretchSurface.h"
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

  const RECT bounds = hdc->Bounds();
  const RECT clip{std::max(rect->left, bounds.left), std::max(rect->top, bounds.top),
                  std::min(rect->right, bounds.right), std::min(rect->bottom, bounds.bottom)};
  fw::Surface surface = hdc->Pixels();
  const bool canDraw = surface.pixels != nullptr && clip.right > clip.left && clip.bottom > clip.top;
  // Text drawn onto a fill of its own background colour that is still pending (the picture's
  // bitmap, filled just before) finds its cells holding that colour once the fill is written, so
  // they are not filled a second time: the same pixels, one pass fewer over the whole picture.
  const bool cellsFilled = canDraw && surface.pending != nullptr && !surface.pending->Empty() &&
                           surface.pending->pixel == fw::PixelFromColor(hdc->bkColor) &&
                           surface.pending->area.left <= clip.left && surface.pending->area.top <= clip.top &&
                           surface.pending->area.right >= clip.right && surface.pending->area.bottom >= clip.bottom;
  // Glyphs are drawn pixel by pixel over what the store holds, so a fill held back goes first.
  if (canDraw) fw::WritePending(surface, hdc->GetPlatform().workers);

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
      engine->DrawLine(surface, clip, rect->left, y, font, line.bytes, hdc->textColor, hdc->bkColor, !cellsFilled,
                       line.underlineAt);
      const int width = engine->MeasureText(font, line.bytes).cx;
      hdc->AddDirty(RECT{std::max(rect->left, clip.left), std::max(y, static_cast<int>(clip.top)),
                         std::min(rect->left + width, static_cast<int>(clip.right)),
                         std::min(y + lineHeight, static_cast<int>(clip.bottom))});
    }
    ++lines;
    y += lineHeight;
    if (last) break;
    start = end + 1;
  }
  return lines * lineHeight;
}
