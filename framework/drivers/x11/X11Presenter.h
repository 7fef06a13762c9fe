// Sending drawn pixels to an X window: a store for one rectangle's pixels, then the put. The
// store is sized for what is put (at most the band the device contexts send at once) and kept
// for the next put while it is large enough. One implementation per transport.
#pragma once

#include <X11/Xlib.h>

#include "framework/core/Types.h"
#include "framework/winapi/wnd/Surface.h"

namespace fw {

class X11Presenter {
public:
  virtual ~X11Presenter() = default;
  // A store for width x height pixels (0x00RRGGBB) for a window of `visual` and `depth`; what it
  // held before is gone. False when none can be had.
  virtual bool Store(Visual* visual, int depth, int width, int height, Surface* out) = 0;
  // Puts the store's pixels at (x, y) of `window`.
  virtual void Put(Window window, GC gc, int x, int y) = 0;
};

// Whether a visual shows 0x00RRGGBB pixels as they are (24- or 32-bit TrueColor).
bool IsDirectRgbVisual(const Visual* visual, int depth);
// Any TrueColor visual: the plain presenter converts the pixels into its format.
bool IsTrueColorVisual(const Visual* visual);
// Whether 0x00RRGGBB pixels must be converted for the visual: other channel layouts, and 32-bit
// visuals, whose top byte is alpha (0x00 would be fully transparent to a compositor).
bool NeedsConversion(const Visual* visual, int depth);
// A 0x00RRGGBB pixel in the visual's own format, opaque.
unsigned long VisualPixel(const Visual* visual, int depth, std::uint32_t rgb);

}  // namespace fw
