// Solid fills of pixel stores, written at once or held back as a window store's pending fill.
#pragma once

#include <cstdint>

#include "framework/core/Types.h"
#include "framework/drivers/Surface.h"

namespace fw {

class BandWorkers;

// `workers` (may be null) share the rows of a large fill.

// Writes `pixel` into `area` (already within the surface).
void FillSurface(const Surface& s, const RECT& area, std::uint32_t pixel, BandWorkers* workers = nullptr);

// A fill of `area` (within the surface) as the platform's solid fill: on a store that keeps a
// pending fill it is only noted, and the pixels are written when something needs them. A pending
// fill that the new one does not cover is written first, so the order of the two is kept.
void DeferFill(const Surface& s, const RECT& area, std::uint32_t pixel, BandWorkers* workers = nullptr);

// Writes what is pending, before anything reads the store or draws into it pixel by pixel.
void WritePending(const Surface& s, BandWorkers* workers = nullptr);

// Writes what is pending outside `covered`, for a caller that then writes every pixel of
// `covered` (within the surface) itself without reading it: the pending fill there would only
// be overwritten.
void WritePendingOutside(const Surface& s, const RECT& covered, BandWorkers* workers = nullptr);

}  // namespace fw
