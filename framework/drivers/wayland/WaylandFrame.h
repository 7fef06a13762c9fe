// What a surface's pixels are kept in, and how a drawing gets to the compositor: whole-surface
// buffers, or one colour under a box of pixels. With what both kinds share.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <vector>

#include "framework/core/RectOps.h"
#include "framework/core/Types.h"

namespace fw {

class WaylandFrame {
public:
  virtual ~WaylandFrame() = default;
  // A drawing: Begin is false when no buffer can be had (then the operations do nothing), End
  // keeps what it drew for the next Commit. The rectangles are in the show's pixels.
  virtual bool Begin() = 0;
  virtual void Fill(const RECT& r, std::uint32_t pixel) = 0;
  virtual void Put(const RECT& r, const std::uint32_t* pixels, int stride) = 0;
  // At scale 1 the pixels of `r` can be written in a buffer itself: where, when it lies inside
  // the surface (then PutInPlace shows them); false otherwise.
  virtual bool InPlace(const RECT& r, std::uint32_t** pixels, int* stride) = 0;
  virtual void PutInPlace(const RECT& r) = 0;
  virtual void End() = 0;
  // Sends what changed since the last commit (everything, the first time) and commits the
  // surface; nothing when nothing changed.
  virtual void Commit() = 0;
};

// Two buffers of a kind suffice while the compositor lets go of the older in time; a third
// covers the moment it holds both.
inline constexpr std::size_t kMaxWaylandBuffers = 3;

// Adds a damaged rectangle; beyond a few, they are damaged as the one that holds them all.
inline void AddDamage(std::vector<RECT>& damage, const RECT& r) {
  constexpr std::size_t kMaxDamageRects = 32;
  if (IsEmpty(r)) return;
  if (damage.size() < kMaxDamageRects) {
    damage.push_back(r);
    return;
  }
  RECT all = r;
  for (const RECT& d : damage) all = Union(all, d);
  damage.assign(1, all);
}

inline RECT UnionOf(const std::vector<RECT>& rects) {
  RECT all{};
  for (const RECT& r : rects) all = Union(all, r);
  return all;
}

// `count` buffer pixels from show pixels at `scale` buffer pixels each: dst[i] is the show pixel
// that buffer pixel `skip + i` of the row `src` starts lies in.
inline void ScaleRow(std::uint32_t* dst, const std::uint32_t* src, int skip, int count, int scale) {
  if (scale == 1) {
    std::memcpy(dst, src + skip, static_cast<std::size_t>(count) * 4);
    return;
  }
  for (int i = 0; i < count; ++i) dst[i] = src[(skip + i) / scale];
}

}  // namespace fw
