// Whole-surface buffers: the front copied into the back where they differ, damage by rectangle.
#include "framework/drivers/wayland/WaylandWholeFrame.h"

#include <algorithm>
#include <cstring>


namespace fw {

// Draws a surface into shared-memory buffers of its whole size and tells the compositor which
// rectangles changed. Begin picks a buffer that is not busy and copies into it what it missed from
// the front. Fill, Put and PutInPlace then change it and collect damage in buffer pixels. End
// makes it the front, and Commit attaches the front with the damage gathered since the last
// commit, so several Begin/End rounds can share one commit.
WaylandWholeFrame::WaylandWholeFrame(wl_shm* shm, wl_surface* surface, SIZE physical, int scale)
    : m_shm(shm), m_surface(surface), m_physical(physical), m_scale(scale) {
  // One black buffer to show before anything is drawn; the second comes with the first drawing.
  if (auto b = WaylandShmBuffer::Create(m_shm, physical.cx, physical.cy)) {
    m_front = b.get();
    m_buffers.push_back(std::move(b));
  }
}

WaylandWholeFrame::~WaylandWholeFrame() = default;

bool WaylandWholeFrame::Begin() {
  m_back = nullptr;
  m_damage.clear();
  // The front buffer itself when the compositor has let go of it: nothing to copy.
  if (m_front && !m_front->Busy()) m_back = m_front;
  for (auto& b : m_buffers)
    if (!m_back && !b->Busy()) m_back = b.get();
  if (!m_back && m_buffers.size() < kMaxWaylandBuffers) {
    auto b = WaylandShmBuffer::Create(m_shm, m_physical.cx, m_physical.cy);
    if (!b) return false;
    // A new buffer is all black, so the whole of it counts as missed and is copied from the front
    // below.
    if (m_front) b->Stale() = RECT{0, 0, b->Width(), b->Height()};
    m_back = b.get();
    m_buffers.push_back(std::move(b));
  }
  if (!m_back) return false;
  RECT& stale = m_back->Stale();
  if (m_front && m_back != m_front && !IsEmpty(stale)) {
    const std::size_t bytes = static_cast<std::size_t>(stale.right - stale.left) * 4;
    for (int y = stale.top; y < stale.bottom; ++y)
      std::memcpy(m_back->Row(y) + stale.left, m_front->Row(y) + stale.left, bytes);
  }
  stale = RECT{};
  return true;
}

RECT WaylandWholeFrame::PhysicalOf(const RECT& r) const {
  const int w = m_physical.cx, h = m_physical.cy;
  // The last blocks may be cut: at scale 2 on 1365 pixels, a right edge of 683 gives 1366 and is
  // clamped to 1365.
  return RECT{std::clamp<LONG>(r.left * m_scale, 0, w), std::clamp<LONG>(r.top * m_scale, 0, h),
              std::clamp<LONG>(r.right * m_scale, 0, w), std::clamp<LONG>(r.bottom * m_scale, 0, h)};
}

void WaylandWholeFrame::Damage(const RECT& p) {
  if (!IsEmpty(p)) AddDamage(m_damage, p);
}

void WaylandWholeFrame::Fill(const RECT& r, std::uint32_t pixel) {
  if (!m_back) return;
  const RECT p = PhysicalOf(r);
  if (IsEmpty(p)) return;
  for (int y = p.top; y < p.bottom; ++y) std::fill(m_back->Row(y) + p.left, m_back->Row(y) + p.right, pixel);
  Damage(p);
}

void WaylandWholeFrame::Put(const RECT& r, const std::uint32_t* pixels, int stride) {
  if (!m_back) return;
  const RECT p = PhysicalOf(r);
  if (IsEmpty(p)) return;
  // Dividing by the scale repeats source rows: at scale 2 with r.top 3, buffer rows 6 and 7 both
  // read source row 0.
  for (int y = p.top; y < p.bottom; ++y)
    ScaleRow(m_back->Row(y) + p.left, pixels + static_cast<std::ptrdiff_t>(y / m_scale - r.top) * stride,
             p.left - r.left * m_scale, p.right - p.left, m_scale);
  Damage(p);
}

bool WaylandWholeFrame::InPlace(const RECT& r, std::uint32_t** pixels, int* stride) {
  if (!m_back || m_scale != 1 || r.left < 0 || r.top < 0 || r.right > m_back->Width() || r.bottom > m_back->Height())
    return false;
  *pixels = m_back->Row(r.top) + r.left;
  *stride = m_back->Width();
  return true;
}

void WaylandWholeFrame::End() {
  WaylandShmBuffer* drawn = m_back;
  m_back = nullptr;
  if (!drawn || m_damage.empty()) return;
  const RECT changed = UnionOf(m_damage);
  // Stale areas accumulate, so a buffer that sat out several drawings still gets all it missed
  // when Begin picks it.
  for (auto& b : m_buffers)
    if (b.get() != drawn) b->Stale() = Union(b->Stale(), changed);
  m_front = drawn;
  for (const RECT& d : m_damage) AddDamage(m_unsent, d);
  m_damage.clear();
}

void WaylandWholeFrame::Commit() {
  if (!m_front || (m_committed && m_unsent.empty())) return;
  wl_surface_attach(m_surface, m_front->Buffer(), 0, 0);
  // The first commit shows a buffer the compositor has never seen, so all of it is damaged,
  // whatever was drawn.
  if (!m_committed) m_unsent.assign(1, RECT{0, 0, m_front->Width(), m_front->Height()});
  for (const RECT& d : m_unsent) wl_surface_damage_buffer(m_surface, d.left, d.top, d.right - d.left, d.bottom - d.top);
  wl_surface_commit(m_surface);
  m_front->MarkBusy();
  m_unsent.clear();
  m_committed = true;
}

}  // namespace fw
