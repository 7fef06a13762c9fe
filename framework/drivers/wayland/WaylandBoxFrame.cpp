// One colour under a box: the box grows with what is drawn in another colour, a whole fill
// leaves the colour alone; the subsurface's commit waits for the surface's, so both change at once.
#include "framework/drivers/wayland/WaylandBoxFrame.h"

#include <algorithm>
#include <cstring>

#include "viewporter-client-protocol.h"

namespace fw {

namespace {

// The colour's buffer is this many pixels a side, all that colour, and the middle one is shown
// stretched: a compositor whose scaling samples a little past the pixel it was given (wlroots'
// pixman renderer does, by its fixed-point arithmetic, at the far edges) still finds the colour.
constexpr int kColorSide = 3;

bool SameRect(const RECT& a, const RECT& b) {
  return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
}

}  // namespace

WaylandBoxFrame::WaylandBoxFrame(const WaylandGlobals& g, wl_surface* surface, wp_viewport* viewport, SIZE size,
                                 int scale)
    : m_shm(g.shm), m_surface(surface), m_all{0, 0, size.cx, size.cy}, m_scale(scale) {
  wl_surface_set_buffer_scale(m_surface, 1);
  wp_viewport_set_source(viewport, wl_fixed_from_int(1), wl_fixed_from_int(1), wl_fixed_from_int(1), wl_fixed_from_int(1));
  wp_viewport_set_destination(viewport, size.cx, size.cy);
  m_boxSurface = wl_compositor_create_surface(g.compositor);
  m_subsurface = wl_subcompositor_get_subsurface(g.subcompositor, m_boxSurface, m_surface);
  wl_surface_set_buffer_scale(m_boxSurface, m_scale);
  // The pointer stays the surface's: its positions are the show's.
  wl_region* none = wl_compositor_create_region(g.compositor);
  wl_surface_set_input_region(m_boxSurface, none);
  wl_region_destroy(none);
  wl_region* opaque = wl_compositor_create_region(g.compositor);
  wl_region_add(opaque, 0, 0, INT32_MAX, INT32_MAX);
  wl_surface_set_opaque_region(m_boxSurface, opaque);
  wl_region_destroy(opaque);
}

WaylandBoxFrame::~WaylandBoxFrame() {
  wl_subsurface_destroy(m_subsurface);
  wl_surface_destroy(m_boxSurface);
}

bool WaylandBoxFrame::Begin() {
  m_drawing = false;
  m_back = nullptr;
  // The front buffer itself when the compositor has let go of it: nothing to copy.
  if (m_front && !m_front->buffer->Busy()) m_back = m_front;
  for (Content& c : m_contents)
    if (!m_back && (!c.buffer || !c.buffer->Busy())) m_back = &c;
  if (!m_back) return false;
  m_drawing = true;
  m_drawColor = m_color;
  m_drawBox = m_box;
  m_ready = false;
  m_damage.clear();
  return true;
}

RECT WaylandBoxFrame::InBuffer(const RECT& r, const RECT& box) const {
  return RECT{(r.left - box.left) * m_scale, (r.top - box.top) * m_scale, (r.right - box.left) * m_scale,
              (r.bottom - box.top) * m_scale};
}

bool WaylandBoxFrame::Shape(Content& c, const RECT& box) {
  const int w = (box.right - box.left) * m_scale, h = (box.bottom - box.top) * m_scale;
  if (!c.buffer) c.buffer = WaylandShmBuffer::Create(m_shm, w, h);
  return c.buffer && c.buffer->Reshape(w, h);
}

bool WaylandBoxFrame::Ready() {
  if (m_ready) return true;
  // Until the drawing changes it, its box is the front's, in the front buffer.
  if (!IsEmpty(m_drawBox) && m_back != m_front) {
    Content& b = *m_back;
    if (!b.buffer || !SameRect(b.box, m_drawBox)) {
      if (!Shape(b, m_drawBox)) return false;
      b.buffer->Stale() = RECT{0, 0, b.buffer->Width(), b.buffer->Height()};
    }
    const RECT s = b.buffer->Stale();
    const std::size_t bytes = static_cast<std::size_t>(s.right - s.left) * 4;
    for (int y = s.top; y < s.bottom; ++y) std::memcpy(b.buffer->Row(y) + s.left, m_front->buffer->Row(y) + s.left, bytes);
    b.buffer->Stale() = RECT{};
    b.box = m_drawBox;
  }
  m_ready = true;
  return true;
}

void WaylandBoxFrame::FillBack(const RECT& r, std::uint32_t pixel) {
  const RECT p = InBuffer(r, m_drawBox);
  for (int y = p.top; y < p.bottom; ++y)
    std::fill(m_back->buffer->Row(y) + p.left, m_back->buffer->Row(y) + p.right, pixel);
}

bool WaylandBoxFrame::Cover(const RECT& r) {
  if (!Ready()) return false;
  if (!IsEmpty(m_drawBox) && Covers(m_drawBox, r)) return true;
  const RECT old = m_drawBox;
  const RECT grown = Union(old, r);
  Content& b = *m_back;
  const int oldWidth = b.buffer ? b.buffer->Width() : 0;
  if (!Shape(b, grown)) return false;
  m_drawBox = b.box = grown;
  if (IsEmpty(old)) {
    FillBack(grown, m_drawColor);
  } else {
    // The rows held move to their places in the larger box, the last first: each goes no lower
    // in memory than it was, past none it has yet to move.
    const RECT to = InBuffer(old, grown);
    const std::uint32_t* base = b.buffer->Row(0);
    if (to.left != 0 || to.top != 0 || oldWidth != b.buffer->Width())
      for (int y = to.bottom - to.top - 1; y >= 0; --y)
        std::memmove(b.buffer->Row(to.top + y) + to.left, base + static_cast<std::ptrdiff_t>(y) * oldWidth,
                     static_cast<std::size_t>(oldWidth) * 4);
    // What the box gained: the rows above and below the old, and beside it.
    FillBack(RECT{grown.left, grown.top, grown.right, old.top}, m_drawColor);
    FillBack(RECT{grown.left, old.bottom, grown.right, grown.bottom}, m_drawColor);
    FillBack(RECT{grown.left, old.top, old.left, old.bottom}, m_drawColor);
    FillBack(RECT{old.right, old.top, grown.right, old.bottom}, m_drawColor);
  }
  AddDamage(m_damage, grown);
  return true;
}

void WaylandBoxFrame::Fill(const RECT& rect, std::uint32_t pixel) {
  if (!m_drawing) return;
  const RECT r = Intersect(rect, m_all);
  if (IsEmpty(r)) return;
  if (Covers(r, m_all)) {
    // The whole surface in one colour: no box over it any more.
    m_drawColor = pixel;
    m_drawBox = RECT{};
    m_ready = true;
    m_damage.clear();
    return;
  }
  RECT in = r;
  if (pixel == m_drawColor) {
    // Outside the box the surface is that colour already.
    in = Intersect(r, m_drawBox);
    if (IsEmpty(in) || !Ready()) return;
  } else if (!Cover(r)) {
    return;
  }
  FillBack(in, pixel);
  AddDamage(m_damage, in);
}

void WaylandBoxFrame::Put(const RECT& rect, const std::uint32_t* pixels, int stride) {
  if (!m_drawing) return;
  const RECT r = Intersect(rect, m_all);
  if (IsEmpty(r) || !Cover(r)) return;
  const RECT p = InBuffer(r, m_drawBox);
  for (int y = p.top; y < p.bottom; ++y) {
    const int row = m_drawBox.top + y / m_scale - rect.top;
    ScaleRow(m_back->buffer->Row(y) + p.left, pixels + static_cast<std::ptrdiff_t>(row) * stride,
             (r.left - rect.left) * m_scale, p.right - p.left, m_scale);
  }
  AddDamage(m_damage, r);
}

bool WaylandBoxFrame::InPlace(const RECT& r, std::uint32_t** pixels, int* stride) {
  if (!m_drawing || m_scale != 1 || !Covers(m_all, r) || !Cover(r)) return false;
  *pixels = m_back->buffer->Row(r.top - m_drawBox.top) + (r.left - m_drawBox.left);
  *stride = m_back->buffer->Width();
  return true;
}

void WaylandBoxFrame::PutInPlace(const RECT& r) {
  if (m_drawing) AddDamage(m_damage, Intersect(r, m_all));
}

void WaylandBoxFrame::End() {
  if (!m_drawing) return;
  m_drawing = false;
  // A drawing that never came to the box left it and the colour as they were.
  if (!m_ready) return;
  const RECT changed = UnionOf(m_damage);
  m_back->box = m_drawBox;
  for (Content& c : m_contents) {
    if (&c == m_back || !c.buffer) continue;
    if (!IsEmpty(m_drawBox) && SameRect(c.box, m_drawBox))
      c.buffer->Stale() = Union(c.buffer->Stale(), InBuffer(changed, m_drawBox));
    else
      c.box = RECT{};
  }
  for (const RECT& d : m_damage) AddDamage(m_unsent, d);
  m_damage.clear();
  m_color = m_drawColor;
  m_box = m_drawBox;
  m_front = IsEmpty(m_box) ? nullptr : m_back;
  m_back = nullptr;
}

WaylandShmBuffer* WaylandBoxFrame::FreeColorBuffer() {
  for (auto& c : m_colors)
    if (!c->Busy()) return c.get();
  if (m_colors.size() >= kMaxWaylandBuffers) return nullptr;
  auto c = WaylandShmBuffer::Create(m_shm, kColorSide, kColorSide);
  if (!c) return nullptr;
  m_colors.push_back(std::move(c));
  return m_colors.back().get();
}

void WaylandBoxFrame::Commit() {
  const bool colorChanged = !m_committed || m_color != m_sentColor;
  const bool boxChanged = !m_committed || !SameRect(m_box, m_sentBox);
  if (!colorChanged && !boxChanged && m_unsent.empty()) return;
  if (boxChanged || !m_unsent.empty()) {
    if (!m_front) {
      wl_surface_attach(m_boxSurface, nullptr, 0, 0);
    } else {
      WaylandShmBuffer& b = *m_front->buffer;
      wl_subsurface_set_position(m_subsurface, m_box.left, m_box.top);
      wl_surface_attach(m_boxSurface, b.Buffer(), 0, 0);
      if (boxChanged) m_unsent.assign(1, m_box);
      for (const RECT& d : m_unsent) {
        const RECT p = InBuffer(Intersect(d, m_box), m_box);
        if (!IsEmpty(p)) wl_surface_damage_buffer(m_boxSurface, p.left, p.top, p.right - p.left, p.bottom - p.top);
      }
      b.MarkBusy();
    }
    wl_surface_commit(m_boxSurface);
  }
  if (colorChanged) {
    // A colour the compositor cannot be given now goes with the next commit.
    if (WaylandShmBuffer* c = FreeColorBuffer()) {
      for (int y = 0; y < kColorSide; ++y) std::fill(c->Row(y), c->Row(y) + kColorSide, m_color);
      wl_surface_attach(m_surface, c->Buffer(), 0, 0);
      wl_surface_damage_buffer(m_surface, 0, 0, kColorSide, kColorSide);
      c->MarkBusy();
      m_sentColor = m_color;
    }
  }
  wl_surface_commit(m_surface);
  m_sentBox = m_box;
  m_unsent.clear();
  m_committed = true;
}

}  // namespace fw
