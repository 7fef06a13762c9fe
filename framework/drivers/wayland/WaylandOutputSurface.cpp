// A surface per output: its role, its configuration, its buffers and the drawing into them.
#include "framework/drivers/wayland/WaylandOutputSurface.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "fractional-scale-v1-client-protocol.h"
#include "viewporter-client-protocol.h"
#include "wlr-layer-shell-unstable-v1-client-protocol.h"
#include "xdg-shell-client-protocol.h"

namespace fw {

namespace {

// More than this many rectangles in one drawing are damaged as the one that holds them all.
constexpr std::size_t kMaxDamageRects = 32;
// Two buffers suffice while the compositor lets go of the older in time; a third covers the
// moment it holds both.
constexpr std::size_t kMaxBuffers = 3;

RECT Union(const RECT& a, const RECT& b) {
  if (a.right <= a.left || a.bottom <= a.top) return b;
  if (b.right <= b.left || b.bottom <= b.top) return a;
  return RECT{std::min(a.left, b.left), std::min(a.top, b.top), std::max(a.right, b.right),
              std::max(a.bottom, b.bottom)};
}

bool Empty(const RECT& r) { return r.right <= r.left || r.bottom <= r.top; }

}  // namespace

WaylandOutputSurface::WaylandOutputSurface(const WaylandGlobals& g, wl_output* output, int scale, SIZE guess,
                                           const char* title, std::function<void()> onClose)
    : m_globals(g), m_output(output), m_onClose(std::move(onClose)), m_scale(std::max(1, scale)),
      m_logical(guess) {
  m_surface = wl_compositor_create_surface(g.compositor);
  if (g.viewporter && g.fractionalScale) {
    m_viewport = wp_viewporter_get_viewport(g.viewporter, m_surface);
    m_fractional = wp_fractional_scale_manager_v1_get_fractional_scale(g.fractionalScale, m_surface);
    static const wp_fractional_scale_v1_listener fractional = {.preferred_scale = &OnPreferredScale};
    wp_fractional_scale_v1_add_listener(m_fractional, &fractional, this);
  }
  if (g.layerShell) {
    // Over panels and every window, over the whole output, with every key.
    m_layer = zwlr_layer_shell_v1_get_layer_surface(g.layerShell, m_surface, output,
                                                    ZWLR_LAYER_SHELL_V1_LAYER_OVERLAY, "gravnel");
    zwlr_layer_surface_v1_set_anchor(m_layer, ZWLR_LAYER_SURFACE_V1_ANCHOR_TOP | ZWLR_LAYER_SURFACE_V1_ANCHOR_BOTTOM |
                                                  ZWLR_LAYER_SURFACE_V1_ANCHOR_LEFT |
                                                  ZWLR_LAYER_SURFACE_V1_ANCHOR_RIGHT);
    zwlr_layer_surface_v1_set_size(m_layer, 0, 0);
    zwlr_layer_surface_v1_set_exclusive_zone(m_layer, -1);
    zwlr_layer_surface_v1_set_keyboard_interactivity(m_layer, 1);
    static const zwlr_layer_surface_v1_listener layer = {.configure = &OnLayerConfigure, .closed = &OnLayerClosed};
    zwlr_layer_surface_v1_add_listener(m_layer, &layer, this);
  } else {
    m_xdgSurface = xdg_wm_base_get_xdg_surface(g.wmBase, m_surface);
    static const xdg_surface_listener xdg = {.configure = &OnXdgConfigure};
    xdg_surface_add_listener(m_xdgSurface, &xdg, this);
    m_toplevel = xdg_surface_get_toplevel(m_xdgSurface);
    static const xdg_toplevel_listener toplevel = {
        .configure = &OnToplevelConfigure,
        .close = &OnToplevelClose,
        .configure_bounds = nullptr,
        .wm_capabilities = nullptr,
    };
    xdg_toplevel_add_listener(m_toplevel, &toplevel, this);
    xdg_toplevel_set_title(m_toplevel, title);
    xdg_toplevel_set_app_id(m_toplevel, "gravnel");
    xdg_toplevel_set_fullscreen(m_toplevel, output);
  }
  // The show is opaque everywhere, so the compositor need not draw what lies under it.
  wl_region* opaque = wl_compositor_create_region(g.compositor);
  wl_region_add(opaque, 0, 0, INT32_MAX, INT32_MAX);
  wl_surface_set_opaque_region(m_surface, opaque);
  wl_region_destroy(opaque);
  // The role's first commit, without a buffer: the compositor answers with a configure.
  wl_surface_commit(m_surface);
}

WaylandOutputSurface::~WaylandOutputSurface() {
  if (m_fractional) wp_fractional_scale_v1_destroy(m_fractional);
  if (m_viewport) wp_viewport_destroy(m_viewport);
  if (m_layer) zwlr_layer_surface_v1_destroy(m_layer);
  if (m_toplevel) xdg_toplevel_destroy(m_toplevel);
  if (m_xdgSurface) xdg_surface_destroy(m_xdgSurface);
  m_buffers.clear();
  wl_surface_destroy(m_surface);
}

void WaylandOutputSurface::OnLayerConfigure(void* self, zwlr_layer_surface_v1* layer, std::uint32_t serial,
                                            std::uint32_t w, std::uint32_t h) {
  zwlr_layer_surface_v1_ack_configure(layer, serial);
  static_cast<WaylandOutputSurface*>(self)->Configure(static_cast<int>(w), static_cast<int>(h));
}

void WaylandOutputSurface::OnLayerClosed(void* self, zwlr_layer_surface_v1*) {
  static_cast<WaylandOutputSurface*>(self)->m_closed = true;
}

void WaylandOutputSurface::OnToplevelConfigure(void* self, xdg_toplevel*, std::int32_t w, std::int32_t h, wl_array*) {
  static_cast<WaylandOutputSurface*>(self)->m_pending = SIZE{w, h};
}

void WaylandOutputSurface::OnXdgConfigure(void* self, xdg_surface* surface, std::uint32_t serial) {
  auto* s = static_cast<WaylandOutputSurface*>(self);
  xdg_surface_ack_configure(surface, serial);
  s->Configure(s->m_pending.cx, s->m_pending.cy);
}

void WaylandOutputSurface::OnToplevelClose(void* self, xdg_toplevel*) {
  auto* s = static_cast<WaylandOutputSurface*>(self);
  if (s->m_onClose) s->m_onClose();
}

void WaylandOutputSurface::OnPreferredScale(void* self, wp_fractional_scale_v1*, std::uint32_t scale120) {
  auto* s = static_cast<WaylandOutputSurface*>(self);
  if (scale120 == 0 || scale120 == s->m_scale120) return;
  s->m_scale120 = scale120;
  if (s->m_configured) s->Resize();
}

void WaylandOutputSurface::SetScale(int scale) {
  scale = std::max(1, scale);
  if (scale == m_scale) return;
  m_scale = scale;
  if (m_configured) Resize();
}

void WaylandOutputSurface::Configure(int width, int height) {
  // Zero leaves the size to the client: the output's, as guessed.
  SIZE logical = (width > 0 && height > 0) ? SIZE{width, height} : m_logical;
  const bool first = !m_configured;
  m_configured = true;
  // mutter places a toplevel that is not mapped yet on the monitor it likes, whatever output its
  // fullscreen request named; asked again once mapped, it moves it there.
  if (first && m_toplevel) m_refullscreen = true;
  if (logical.cx != m_logical.cx || logical.cy != m_logical.cy || m_buffers.empty()) {
    m_logical = logical;
    Resize();
    return;
  }
  if (first || m_unshown) {
    // What was drawn before the compositor allowed it to be shown (or black) goes up now.
    if (!m_front && !Begin()) return;
    if (m_back) {
      m_front = m_back;
      m_back = nullptr;
    }
    m_unshown = false;
    ShowFront();
  }
}

void WaylandOutputSurface::Resize() {
  // New buffers of the new size, black until the show draws again.
  if (m_front) m_cleared = true;
  m_buffers.clear();
  m_front = m_back = nullptr;
  SIZE physical;
  if (m_viewport && m_scale120) {
    physical = SIZE{static_cast<int>(std::lround(m_logical.cx * m_scale120 / 120.0)),
                    static_cast<int>(std::lround(m_logical.cy * m_scale120 / 120.0))};
    wl_surface_set_buffer_scale(m_surface, 1);
    wp_viewport_set_destination(m_viewport, m_logical.cx, m_logical.cy);
  } else {
    physical = SIZE{m_logical.cx * m_scale, m_logical.cy * m_scale};
    wl_surface_set_buffer_scale(m_surface, m_scale);
  }
  auto b = WaylandShmBuffer::Create(m_globals.shm, physical.cx, physical.cy);
  if (!b) return;
  m_buffers.push_back(std::move(b));
  m_front = m_buffers.back().get();
  if (!m_configured) return;
  m_unshown = false;
  ShowFront();
}

void WaylandOutputSurface::ShowFront() {
  wl_surface_attach(m_surface, m_front->Buffer(), 0, 0);
  wl_surface_damage_buffer(m_surface, 0, 0, m_front->Width(), m_front->Height());
  wl_surface_commit(m_surface);
  m_front->MarkBusy();
  Refullscreen();
}

void WaylandOutputSurface::Refullscreen() {
  if (!m_refullscreen) return;
  m_refullscreen = false;
  xdg_toplevel_set_fullscreen(m_toplevel, m_output);
  wl_surface_commit(m_surface);
}

POINT WaylandOutputSurface::ToShowPixels(double x, double y) const {
  const double perLogical = (m_viewport && m_scale120) ? m_scale120 / 120.0 : m_scale;
  return POINT{static_cast<LONG>(std::floor(x * perLogical / m_scale)),
               static_cast<LONG>(std::floor(y * perLogical / m_scale))};
}

bool WaylandOutputSurface::Begin() {
  m_back = nullptr;
  m_damage.clear();
  if (m_closed) return false;
  if (m_buffers.empty()) Resize();
  if (m_buffers.empty()) return false;
  // The front buffer itself when the compositor has let go of it: nothing to copy.
  if (m_front && !m_front->Busy()) m_back = m_front;
  for (auto& b : m_buffers)
    if (!m_back && !b->Busy()) m_back = b.get();
  if (!m_back && m_buffers.size() < kMaxBuffers) {
    auto b = WaylandShmBuffer::Create(m_globals.shm, m_buffers.front()->Width(), m_buffers.front()->Height());
    if (!b) return false;
    b->Stale() = RECT{0, 0, b->Width(), b->Height()};
    m_back = b.get();
    m_buffers.push_back(std::move(b));
  }
  if (!m_back) return false;
  RECT& stale = m_back->Stale();
  if (m_front && m_back != m_front && !Empty(stale)) {
    const std::size_t bytes = static_cast<std::size_t>(stale.right - stale.left) * 4;
    for (int y = stale.top; y < stale.bottom; ++y)
      std::memcpy(m_back->Row(y) + stale.left, m_front->Row(y) + stale.left, bytes);
  }
  stale = RECT{};
  return true;
}

RECT WaylandOutputSurface::PhysicalOf(const RECT& r) const {
  const int w = m_back ? m_back->Width() : 0, h = m_back ? m_back->Height() : 0;
  return RECT{std::clamp<LONG>(r.left * m_scale, 0, w), std::clamp<LONG>(r.top * m_scale, 0, h),
              std::clamp<LONG>(r.right * m_scale, 0, w), std::clamp<LONG>(r.bottom * m_scale, 0, h)};
}

void WaylandOutputSurface::Damage(const RECT& p) {
  if (Empty(p)) return;
  if (m_damage.size() < kMaxDamageRects) {
    m_damage.push_back(p);
    return;
  }
  RECT all = p;
  for (const RECT& d : m_damage) all = Union(all, d);
  m_damage.assign(1, all);
}

void WaylandOutputSurface::Fill(const RECT& r, std::uint32_t pixel) {
  if (!m_back) return;
  const RECT p = PhysicalOf(r);
  if (Empty(p)) return;
  for (int y = p.top; y < p.bottom; ++y) std::fill(m_back->Row(y) + p.left, m_back->Row(y) + p.right, pixel);
  Damage(p);
}

void WaylandOutputSurface::Put(const RECT& r, const std::uint32_t* pixels, int stride) {
  if (!m_back) return;
  const RECT p = PhysicalOf(r);
  if (Empty(p)) return;
  for (int y = p.top; y < p.bottom; ++y) {
    const std::uint32_t* src = pixels + static_cast<std::ptrdiff_t>(y / m_scale - r.top) * stride;
    std::uint32_t* dst = m_back->Row(y);
    if (m_scale == 1) {
      std::memcpy(dst + p.left, src + (p.left - r.left), static_cast<std::size_t>(p.right - p.left) * 4);
    } else {
      for (int x = p.left; x < p.right; ++x) dst[x] = src[x / m_scale - r.left];
    }
  }
  Damage(p);
}

bool WaylandOutputSurface::InPlace(const RECT& r, std::uint32_t** pixels, int* stride) {
  if (!m_back || m_scale != 1 || r.left < 0 || r.top < 0 || r.right > m_back->Width() || r.bottom > m_back->Height())
    return false;
  *pixels = m_back->Row(r.top) + r.left;
  *stride = m_back->Width();
  return true;
}

void WaylandOutputSurface::Present() {
  WaylandShmBuffer* drawn = m_back;
  m_back = nullptr;
  if (!drawn || m_damage.empty()) return;
  RECT changed{};
  for (const RECT& d : m_damage) changed = Union(changed, d);
  for (auto& b : m_buffers)
    if (b.get() != drawn) b->Stale() = Union(b->Stale(), changed);
  m_front = drawn;
  if (!m_configured) {
    m_unshown = true;
    return;
  }
  wl_surface_attach(m_surface, drawn->Buffer(), 0, 0);
  for (const RECT& d : m_damage)
    wl_surface_damage_buffer(m_surface, d.left, d.top, d.right - d.left, d.bottom - d.top);
  wl_surface_commit(m_surface);
  drawn->MarkBusy();
  m_damage.clear();
}

}  // namespace fw
