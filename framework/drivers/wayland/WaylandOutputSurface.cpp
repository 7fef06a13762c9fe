// A surface per output: its role, its configuration, and the frame its pixels are in.
#include "framework/drivers/wayland/WaylandOutputSurface.h"

#include <algorithm>
#include <cmath>

#include "fractional-scale-v1-client-protocol.h"
#include "framework/drivers/wayland/WaylandBoxFrame.h"
#include "framework/drivers/wayland/WaylandWholeFrame.h"
#include "viewporter-client-protocol.h"
#include "wlr-layer-shell-unstable-v1-client-protocol.h"
#include "xdg-shell-client-protocol.h"

namespace fw {

// Gives one output a surface and keeps a frame for it whose kind and size follow the surface's
// size and scale. The constructor only sets up the role and commits; the compositor's answer
// reaches Configure, which builds the frame through Resize or commits what is already drawn. A
// drawing runs Begin, the fills and puts, then Present, which before the first configure only
// notes that something waits. A new size or scale goes through Resize, which drops the old pixels.
// The listeners hold `this`, so the object must stay at its address while its protocol objects
// live.
WaylandOutputSurface::WaylandOutputSurface(const WaylandGlobals& g, wl_output* output, int scale, SIZE guess,
                                           const char* title, std::function<void()> onClose)
    : m_globals(g), m_output(output), m_onClose(std::move(onClose)), m_scale(std::max(1, scale)),
      m_logical(guess) {
  m_surface = wl_compositor_create_surface(g.compositor);
  if (g.viewporter) m_viewport = wp_viewporter_get_viewport(g.viewporter, m_surface);
  if (m_viewport && g.fractionalScale) {
    m_fractional = wp_fractional_scale_manager_v1_get_fractional_scale(g.fractionalScale, m_surface);
    // Static because libwayland keeps the listener's address rather than a copy; the same goes for
    // the listeners below.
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
    // Zero on both axes leaves the size to the compositor, which the protocol allows only with
    // opposite edges anchored, as they are above.
    zwlr_layer_surface_v1_set_size(m_layer, 0, 0);
    // With -1 the surface is not moved aside for the space that panels reserve.
    zwlr_layer_surface_v1_set_exclusive_zone(m_layer, -1);
    zwlr_layer_surface_v1_set_keyboard_interactivity(m_layer, 1);
    static const zwlr_layer_surface_v1_listener layer = {.configure = &OnLayerConfigure, .closed = &OnLayerClosed};
    zwlr_layer_surface_v1_add_listener(m_layer, &layer, this);
  } else {
    m_xdgSurface = xdg_wm_base_get_xdg_surface(g.wmBase, m_surface);
    static const xdg_surface_listener xdg = {.configure = &OnXdgConfigure};
    xdg_surface_add_listener(m_xdgSurface, &xdg, this);
    m_toplevel = xdg_surface_get_toplevel(m_xdgSurface);
    // The null handlers hold only while xdg_wm_base is bound at a version that doesn't send those
    // events: libwayland aborts on an event whose handler is null.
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
  // The compositor clips the region to the surface, so this one serves every later size.
  wl_region_add(opaque, 0, 0, INT32_MAX, INT32_MAX);
  wl_surface_set_opaque_region(m_surface, opaque);
  wl_region_destroy(opaque);
  // The role's first commit, without a buffer: the compositor answers with a configure.
  wl_surface_commit(m_surface);
}

WaylandOutputSurface::~WaylandOutputSurface() {
  // The frame goes first, since a box frame's subsurface hangs on m_surface. The protocol then
  // wants the toplevel gone before its xdg_surface, and the role objects before the wl_surface.
  m_frame.reset();
  if (m_fractional) wp_fractional_scale_v1_destroy(m_fractional);
  if (m_viewport) wp_viewport_destroy(m_viewport);
  if (m_layer) zwlr_layer_surface_v1_destroy(m_layer);
  if (m_toplevel) xdg_toplevel_destroy(m_toplevel);
  if (m_xdgSurface) xdg_surface_destroy(m_xdgSurface);
  wl_surface_destroy(m_surface);
}

void WaylandOutputSurface::OnLayerConfigure(void* self, zwlr_layer_surface_v1* layer, std::uint32_t serial,
                                            std::uint32_t w, std::uint32_t h) {
  // Acknowledged first, because Configure may commit, and that commit has to answer this serial.
  zwlr_layer_surface_v1_ack_configure(layer, serial);
  static_cast<WaylandOutputSurface*>(self)->Configure(static_cast<int>(w), static_cast<int>(h));
}

void WaylandOutputSurface::OnLayerClosed(void* self, zwlr_layer_surface_v1*) {
  // Only a flag: Begin refuses from here on, and the driver destroys the object later, outside its
  // own event.
  static_cast<WaylandOutputSurface*>(self)->m_closed = true;
}

void WaylandOutputSurface::OnToplevelConfigure(void* self, xdg_toplevel*, std::int32_t w, std::int32_t h, wl_array*) {
  // Not applied yet: the xdg_surface configure that ends the sequence does that.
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
  // In 120ths, so 180 is a scale of 1.5. A repeated value must not reach Resize, which would throw
  // the drawn pixels away.
  if (scale120 == 0 || scale120 == s->m_scale120) return;
  s->m_scale120 = scale120;
  if (s->m_configured) s->Resize();
}

void WaylandOutputSurface::SetScale(int scale) {
  // At least 1, since ToShowPixels divides by it.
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
  // The same size again keeps the frame and its pixels. Resize commits by itself, m_configured
  // being set already, hence the return.
  if (logical.cx != m_logical.cx || logical.cy != m_logical.cy || !m_frame) {
    m_logical = logical;
    Resize();
    return;
  }
  // What was drawn before the compositor allowed it to be shown (or black) goes up now.
  if (first || m_unshown) Commit();
}

void WaylandOutputSurface::Resize() {
  // A new frame of the new size, black until the show draws again.
  if (m_frame) m_cleared = true;
  // Destroyed before its successor is made, so the old box's subsurface is gone when the new frame
  // sets up the same surface.
  m_frame.reset();
  // 240 at integer scale 2 equals 120 * 2 and counts as whole; 180 does not, and needs a buffer
  // sized for 1.5.
  const bool fractional = m_viewport && m_scale120 && m_scale120 != 120u * static_cast<std::uint32_t>(m_scale);
  if (m_viewport && m_globals.subcompositor && !fractional) {
    m_frame = std::make_unique<WaylandBoxFrame>(m_globals, m_surface, m_viewport, m_logical, m_scale);
  } else {
    SIZE physical;
    if (fractional) {
      // For example, 1280 x 720 at 150 gives 1600 x 900 buffer pixels, which the viewport shows at
      // 1280 x 720.
      physical = SIZE{static_cast<int>(std::lround(m_logical.cx * m_scale120 / 120.0)),
                      static_cast<int>(std::lround(m_logical.cy * m_scale120 / 120.0))};
      wl_surface_set_buffer_scale(m_surface, 1);
      wp_viewport_set_destination(m_viewport, m_logical.cx, m_logical.cy);
    } else {
      physical = SIZE{m_logical.cx * m_scale, m_logical.cy * m_scale};
      wl_surface_set_buffer_scale(m_surface, m_scale);
      // The viewport outlives the frames, so a destination set for an earlier one has to be unset,
      // as does the source below: a box frame's would show a single pixel of the new buffer.
      if (m_viewport) wp_viewport_set_destination(m_viewport, -1, -1);
    }
    if (m_viewport) {
      const wl_fixed_t none = wl_fixed_from_int(-1);
      wp_viewport_set_source(m_viewport, none, none, none, none);
    }
    m_frame = std::make_unique<WaylandWholeFrame>(m_globals.shm, m_surface, physical, m_scale);
  }
  // Begin can come here before the first configure, when the protocol forbids attaching a buffer.
  if (m_configured) Commit();
}

void WaylandOutputSurface::Commit() {
  m_unshown = false;
  // Before Refullscreen, because it is the frame's commit that maps the surface.
  m_frame->Commit();
  Refullscreen();
}

void WaylandOutputSurface::Refullscreen() {
  if (!m_refullscreen) return;
  m_refullscreen = false;
  xdg_toplevel_set_fullscreen(m_toplevel, m_output);
  wl_surface_commit(m_surface);
}

POINT WaylandOutputSurface::ToShowPixels(double x, double y) const {
  // Surface coordinates go to physical pixels, then to show pixels: at 180 with integer scale 2, x
  // = 100 is 150 physical and 75 in the show. Without a fractional scale the two factors cancel.
  // Rounding down keeps -0.5 at -1, outside the surface, where a cast would give 0.
  const double perLogical = (m_viewport && m_scale120) ? m_scale120 / 120.0 : m_scale;
  return POINT{static_cast<LONG>(std::floor(x * perLogical / m_scale)),
               static_cast<LONG>(std::floor(y * perLogical / m_scale))};
}

bool WaylandOutputSurface::Begin() {
  if (m_closed) return false;
  // A drawing may come before the first configure; it then gets a frame of the guessed size.
  if (!m_frame) Resize();
  return m_frame->Begin();
}

void WaylandOutputSurface::Present() {
  if (!m_frame) return;
  m_frame->End();
  if (m_configured)
    Commit();
  else
    m_unshown = true;
}

}  // namespace fw
