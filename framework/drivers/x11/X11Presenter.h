// Showing drawn pixels in an X window. The driver keeps one 0x00RRGGBB store per target window
// (an own window or a foreign preview host) with that window's client size; a presenter owns the
// stores and copies a drawn rectangle to the window. One implementation per transport.
#pragma once

#include <X11/Xlib.h>

#include "framework/core/Types.h"
#include "framework/wnd/Surface.h"

namespace fw {

class X11Presenter {
public:
  virtual ~X11Presenter() = default;
  // The store for `window`, sized to `attributes` (its client area); its content is kept between
  // drawings while the size stays. False for a window whose visual cannot take 0x00RRGGBB.
  virtual bool Begin(Window window, const XWindowAttributes& attributes, Surface* out) = 0;
  // Copies `dirty` (clipped to the store) from the store to the window.
  virtual void End(Window window, const RECT& dirty) = 0;
  // The window is gone: its store and server resources go too.
  virtual void Forget(Window window) = 0;
};

// Whether a visual shows 0x00RRGGBB pixels as they are (24- or 32-bit TrueColor).
bool IsDirectRgbVisual(const Visual* visual, int depth);
// Any TrueColor visual: the plain presenter converts the pixels into its format.
bool IsTrueColorVisual(const Visual* visual);
// Whether 0x00RRGGBB pixels must be converted for the visual: other channel layouts, and 32-bit
// visuals, whose top byte is alpha (0x00 would be fully transparent to a compositor).
bool NeedsConversion(const Visual* visual, int depth);

}  // namespace fw
