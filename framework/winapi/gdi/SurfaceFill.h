// Solid fills of pixel stores, written at once or held back.
#pragma once

#include <cstdint>

#include "framework/core/Types.h"
#include "framework/winapi/wnd/Surface.h"

namespace fw {

// Writes `pixel` into `area` (already within the surface).
void FillSurface(const Surface& s, const RECT& area, std::uint32_t pixel);

// A solid fill of a bitmap not written yet. The picture's new bitmap is filled before its text is
// drawn (and a new bitmap is black): held back until something needs the pixels, the covered
// part is written once instead of twice.
struct HeldFill {
  RECT area{};  // empty when nothing is held
  std::uint32_t pixel = 0;
};

// The platform's solid fill of `area` (within the surface), held back in `held` (null: written
// at once). A held fill that the new one does not cover is written first, so their order is kept.
void HoldFill(const Surface& s, HeldFill* held, const RECT& area, std::uint32_t pixel);
// Writes what is held, before anything reads the store or draws into it pixel by pixel.
void WriteHeld(const Surface& s, HeldFill* held);
// Writes what is held outside `covered`, for a caller that then writes every pixel of `covered`
// (within the surface) without reading it.
void WriteHeldOutside(const Surface& s, HeldFill* held, const RECT& covered);

}  // namespace fw
