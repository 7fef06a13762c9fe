// The platform's stock objects. They are constants shared by every caller and never freed.
#include "framework/gdi/Gdi.h"

HGDIOBJ GetStockObject(int index) {
  static fw::Brush white(RGB(255, 255, 255), true);
  static fw::Brush light(RGB(192, 192, 192), true);
  static fw::Brush gray(RGB(128, 128, 128), true);
  static fw::Brush dark(RGB(64, 64, 64), true);
  static fw::Brush black(RGB(0, 0, 0), true);
  static fw::Font system(fw::LogicalFont{"System", 16, 700, false, false}, true);
  // One black pixel, as the platform's default monochrome bitmap: drawing into a memory device
  // context before a bitmap is selected changes nothing anybody sees.
  static fw::Bitmap* defaultBitmap = fw::Bitmap::Create(1, 1, true);
  switch (index) {
    case WHITE_BRUSH: return &white;
    case LTGRAY_BRUSH: return &light;
    case GRAY_BRUSH: return &gray;
    case DKGRAY_BRUSH: return &dark;
    case BLACK_BRUSH: return &black;
    case SYSTEM_FONT: return &system;
    case DEFAULT_BITMAP: return defaultBitmap;
    default: return nullptr;
  }
}
