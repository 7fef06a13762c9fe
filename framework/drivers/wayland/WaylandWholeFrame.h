// A surface's pixels in buffers of the whole surface (two at least, one more when the compositor
// holds both), for compositors without the viewporter or subsurfaces and for fractional scales.
// Each of the show's pixels is an n x n block of the buffer at scale n, so they stay sharp.
#pragma once

#include <wayland-client.h>

#include <memory>
#include <vector>

#include "framework/drivers/wayland/WaylandFrame.h"
#include "framework/drivers/wayland/WaylandShmBuffer.h"

namespace fw {

class WaylandWholeFrame : public WaylandFrame {
public:
  // Buffers of `physical` pixels, `scale` of them a show pixel's side. The caller has set the
  // surface's buffer scale or viewport to match.
  WaylandWholeFrame(wl_shm* shm, wl_surface* surface, SIZE physical, int scale);
  ~WaylandWholeFrame() override;

  bool Begin() override;
  void Fill(const RECT& r, std::uint32_t pixel) override;
  void Put(const RECT& r, const std::uint32_t* pixels, int stride) override;
  bool InPlace(const RECT& r, std::uint32_t** pixels, int* stride) override;
  void PutInPlace(const RECT& r) override { Damage(PhysicalOf(r)); }
  void End() override;
  void Commit() override;

private:
  RECT PhysicalOf(const RECT& r) const;
  void Damage(const RECT& physical);

  wl_shm* m_shm;
  wl_surface* m_surface;
  SIZE m_physical;
  int m_scale;
  std::vector<std::unique_ptr<WaylandShmBuffer>> m_buffers;
  WaylandShmBuffer* m_front = nullptr;  // the buffer last drawn
  WaylandShmBuffer* m_back = nullptr;   // the buffer of the drawing under way
  std::vector<RECT> m_damage;           // buffer pixels the drawing changed
  std::vector<RECT> m_unsent;           // buffer pixels changed since the last commit
  bool m_committed = false;
};

}  // namespace fw
