// The show's surface on one output: an overlay-layer surface over all of it where the compositor
// has the layer shell, else a fullscreen xdg toplevel there. Its pixels are a frame's, drawn by
// rectangles in the show's pixels: one colour under a box of pixels where the compositor has the
// viewporter and subsurfaces and the scale is whole, else buffers of the whole surface.
#pragma once

#include <wayland-client.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <utility>

#include "framework/core/Types.h"
#include "framework/drivers/wayland/WaylandGlobals.h"
#include "framework/drivers/wayland/WaylandFrame.h"

struct xdg_surface;
struct xdg_toplevel;
struct zwlr_layer_surface_v1;
struct wp_viewport;
struct wp_fractional_scale_v1;

namespace fw {

class WaylandOutputSurface {
public:
  // `scale` is the output's integer scale, `guess` its size in the show's pixels until the
  // compositor configures the surface; `onClose` runs when the compositor asks the show to end
  // there (a toplevel's close).
  WaylandOutputSurface(const WaylandGlobals& globals, wl_output* output, int scale, SIZE guess,
                       const char* title, std::function<void()> onClose);
  ~WaylandOutputSurface();
  WaylandOutputSurface(const WaylandOutputSurface&) = delete;
  WaylandOutputSurface& operator=(const WaylandOutputSurface&) = delete;

  wl_surface* Surface() const { return m_surface; }
  wl_output* Output() const { return m_output; }
  bool Configured() const { return m_configured; }
  // The compositor will not show it any more (its output went): the driver lets it go.
  bool Closed() const { return m_closed; }
  void SetScale(int scale);
  // Whether new buffers replaced drawn ones (a new size or scale) since the last call: what the
  // surface showed is black now until the show draws it again.
  bool TakeCleared() { return std::exchange(m_cleared, false); }
  // A position in the surface's own coordinates in the show's pixels.
  POINT ToShowPixels(double x, double y) const;

  // A drawing, as the frame's (WaylandFrame): Begin is false when no buffer can be had, then the
  // operations do nothing; Present shows what they changed once the surface is configured.
  bool Begin();
  void Fill(const RECT& r, std::uint32_t pixel) {
    if (m_frame) m_frame->Fill(r, pixel);
  }
  void Put(const RECT& r, const std::uint32_t* pixels, int stride) {
    if (m_frame) m_frame->Put(r, pixels, stride);
  }
  bool InPlace(const RECT& r, std::uint32_t** pixels, int* stride) {
    return m_frame && m_frame->InPlace(r, pixels, stride);
  }
  void PutInPlace(const RECT& r) {
    if (m_frame) m_frame->PutInPlace(r);
  }
  void Present();

private:
  static void OnLayerConfigure(void* self, zwlr_layer_surface_v1*, std::uint32_t serial, std::uint32_t w,
                               std::uint32_t h);
  static void OnLayerClosed(void* self, zwlr_layer_surface_v1*);
  static void OnXdgConfigure(void* self, xdg_surface*, std::uint32_t serial);
  static void OnToplevelConfigure(void* self, xdg_toplevel*, std::int32_t w, std::int32_t h, wl_array*);
  static void OnToplevelClose(void* self, xdg_toplevel*);
  static void OnPreferredScale(void* self, wp_fractional_scale_v1*, std::uint32_t scale120);
  void Configure(int width, int height);
  void Commit();
  void Refullscreen();
  // A new frame for the surface's size and scale, black.
  void Resize();

  const WaylandGlobals& m_globals;
  wl_output* m_output;
  wl_surface* m_surface = nullptr;
  zwlr_layer_surface_v1* m_layer = nullptr;
  xdg_surface* m_xdgSurface = nullptr;
  xdg_toplevel* m_toplevel = nullptr;
  wp_viewport* m_viewport = nullptr;
  wp_fractional_scale_v1* m_fractional = nullptr;
  std::function<void()> m_onClose;
  int m_scale = 1;            // the output's integer scale: one show pixel is a scale x scale block
  std::uint32_t m_scale120 = 0;  // the fractional scale in 120ths, when the compositor gives one
  SIZE m_logical{};           // the surface in the compositor's coordinates
  SIZE m_pending{};           // a toplevel's size until its xdg_surface.configure
  bool m_configured = false;
  bool m_refullscreen = false;  // a toplevel's fullscreen request goes again once it is mapped
  bool m_closed = false;
  bool m_unshown = false;     // drawn before the first configure: shown when it comes
  bool m_cleared = false;
  std::unique_ptr<WaylandFrame> m_frame;
};

}  // namespace fw
