// The show's surface on sway draws exactly what its drawings say, with either frame (one colour
// under a box of pixels where the compositor has subsurfaces, buffers of the whole surface where
// it has none), at scale 1 and 2: after each drawing the output's pixels are compared with the
// same drawing made in memory.
#include <gtest/gtest.h>
#include <wayland-client.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "framework/drivers/wayland/WaylandGlobals.h"
#include "framework/drivers/wayland/WaylandOutputSurface.h"
#include "tests/e2e/support/WaitUntil.h"
#include "tests/wayland/support/WaylandSession.h"
#include "viewporter-client-protocol.h"
#include "wlr-layer-shell-unstable-v1-client-protocol.h"

namespace {

using e2e::WaylandSession;

constexpr int kOutputWidth = 320, kOutputHeight = 240;

// A picture's pixel: different from its neighbours and from every fill colour below.
std::uint32_t PatternAt(int x, int y) {
  return (static_cast<std::uint32_t>(x * 37 + y * 11) & 0xFF) << 16 | (static_cast<std::uint32_t>(x * 5 + y * 53) & 0xFF) << 8 |
         0x80;
}

struct Op {
  enum Kind { Fill, Put } kind;
  RECT r;
  std::uint32_t pixel = 0;  // Fill's colour
};

struct Harness {
  Harness(int scale, bool subsurfaces) : scale(scale), subsurfaces(subsurfaces) {
    session = WaylandSession::Sway("output HEADLESS-1 resolution " + std::to_string(kOutputWidth) + "x" +
                                   std::to_string(kOutputHeight) + " position 0 0 scale " + std::to_string(scale) + "\n");
    display = wl_display_connect((session->RuntimeDir() + "/" + session->Display()).c_str());
    if (!display) throw std::runtime_error("cannot connect to sway");
    registry = wl_display_get_registry(display);
    static const wl_registry_listener listener = {
        .global =
            [](void* self, wl_registry* r, std::uint32_t name, const char* iface, std::uint32_t) {
              auto* h = static_cast<Harness*>(self);
              const std::string n(iface);
              fw::WaylandGlobals& g = h->globals;
              if (n == wl_compositor_interface.name)
                g.compositor = static_cast<wl_compositor*>(wl_registry_bind(r, name, &wl_compositor_interface, 4));
              else if (n == wl_shm_interface.name)
                g.shm = static_cast<wl_shm*>(wl_registry_bind(r, name, &wl_shm_interface, 1));
              else if (n == wl_subcompositor_interface.name && h->subsurfaces)
                g.subcompositor = static_cast<wl_subcompositor*>(wl_registry_bind(r, name, &wl_subcompositor_interface, 1));
              else if (n == wp_viewporter_interface.name)
                g.viewporter = static_cast<wp_viewporter*>(wl_registry_bind(r, name, &wp_viewporter_interface, 1));
              else if (n == zwlr_layer_shell_v1_interface.name)
                g.layerShell =
                    static_cast<zwlr_layer_shell_v1*>(wl_registry_bind(r, name, &zwlr_layer_shell_v1_interface, 1));
              else if (n == wl_output_interface.name && !h->output)
                h->output = static_cast<wl_output*>(wl_registry_bind(r, name, &wl_output_interface, 2));
            },
        .global_remove = [](void*, wl_registry*, std::uint32_t) {},
    };
    wl_registry_add_listener(registry, &listener, this);
    wl_display_roundtrip(display);
    if (!globals.compositor || !globals.shm || !globals.viewporter || !globals.layerShell || !output)
      throw std::runtime_error("sway lacks a global the show binds");
    size = SIZE{kOutputWidth / scale, kOutputHeight / scale};
    surface = std::make_unique<fw::WaylandOutputSurface>(globals, output, scale, size, "frame test", [] {});
    if (!e2e::WaitUntil(e2e::kWaylandWaitMs, [&] { return wl_display_roundtrip(display) >= 0 && surface->Configured(); }))
      throw std::runtime_error("the surface was never configured");
    model.assign(static_cast<std::size_t>(size.cx) * size.cy, 0);
  }

  ~Harness() {
    surface.reset();
    if (output) wl_output_destroy(output);
    if (globals.layerShell) zwlr_layer_shell_v1_destroy(globals.layerShell);
    if (globals.viewporter) wp_viewporter_destroy(globals.viewporter);
    if (globals.subcompositor) wl_subcompositor_destroy(globals.subcompositor);
    if (globals.shm) wl_shm_destroy(globals.shm);
    if (globals.compositor) wl_compositor_destroy(globals.compositor);
    wl_registry_destroy(registry);
    wl_display_disconnect(display);
  }

  // One drawing, as the driver makes it: puts in bands of a few rows, written in the buffer
  // itself where the surface allows it.
  void Draw(const std::vector<Op>& ops) {
    // Every buffer still with the compositor: what it has answered meanwhile frees one.
    ASSERT_TRUE(surface->Begin() || (wl_display_roundtrip(display) >= 0 && surface->Begin()));
    for (const Op& op : ops) {
      if (op.kind == Op::Fill) {
        surface->Fill(op.r, op.pixel);
        for (LONG y = op.r.top; y < op.r.bottom; ++y)
          for (LONG x = op.r.left; x < op.r.right; ++x) model[y * size.cx + x] = op.pixel;
        continue;
      }
      constexpr LONG kBandRows = 4;
      for (LONG top = op.r.top; top < op.r.bottom; top += kBandRows) {
        const RECT band{op.r.left, top, op.r.right, std::min(op.r.bottom, top + kBandRows)};
        std::uint32_t* pixels = nullptr;
        int stride = 0;
        const bool inPlace = surface->InPlace(band, &pixels, &stride);
        std::vector<std::uint32_t> scratch;
        if (!inPlace) {
          stride = band.right - band.left;
          scratch.resize(static_cast<std::size_t>(stride) * (band.bottom - band.top));
          pixels = scratch.data();
        }
        for (LONG y = band.top; y < band.bottom; ++y)
          for (LONG x = band.left; x < band.right; ++x) {
            pixels[(y - band.top) * stride + (x - band.left)] = PatternAt(x, y);
            model[y * size.cx + x] = PatternAt(x, y);
          }
        if (inPlace)
          surface->PutInPlace(band);
        else
          surface->Put(band, pixels, stride);
      }
    }
    surface->Present();
    wl_display_flush(display);
  }

  // Empty when the output shows the model, each pixel a scale x scale block; else what differs.
  std::string Difference() {
    wl_display_roundtrip(display);
    auto shot = session->CaptureOutput("HEADLESS-1");
    if (!shot) return "no capture";
    if (shot->width != kOutputWidth || shot->height != kOutputHeight) return "a capture of another size";
    int differ = 0;
    std::ostringstream first;
    for (int y = 0; y < shot->height; ++y)
      for (int x = 0; x < shot->width; ++x) {
        const std::uint32_t want = model[(y / scale) * size.cx + x / scale];
        if (shot->At(x, y) != want && differ++ == 0)
          first << std::hex << "first at " << std::dec << x << "," << y << ": 0x" << std::hex << shot->At(x, y)
                << " for 0x" << want;
      }
    return differ ? std::to_string(differ) + " pixels differ, " + first.str() : "";
  }

  // The output comes to show the model (the compositor draws in its own time).
  void ExpectShown(const char* step) {
    std::string diff;
    EXPECT_TRUE(e2e::WaitUntil(e2e::kWaylandWaitMs, [&] { return (diff = Difference()).empty(); }))
        << step << ": " << diff;
  }

  int scale;
  bool subsurfaces;
  std::unique_ptr<WaylandSession> session;
  wl_display* display = nullptr;
  wl_registry* registry = nullptr;
  wl_output* output = nullptr;
  fw::WaylandGlobals globals;
  SIZE size{};
  std::unique_ptr<fw::WaylandOutputSurface> surface;
  std::vector<std::uint32_t> model;  // the show's pixels
};

struct FrameCase {
  const char* name;
  int scale;
  bool subsurfaces;
};
void PrintTo(const FrameCase& c, std::ostream* os) { *os << c.name; }

class E2eWaylandFrame : public ::testing::TestWithParam<FrameCase> {};

constexpr std::uint32_t kBlue = 0x0000FF, kSlate = 0x203040, kGreen = 0x00C000, kRed = 0xFF0000;

TEST_P(E2eWaylandFrame, EachDrawingShowsExactlyWhatItDrew) {
  Harness h(GetParam().scale, GetParam().subsurfaces);
  const RECT all{0, 0, h.size.cx, h.size.cy};
  h.ExpectShown("black before any drawing");

  h.Draw({{Op::Fill, all, kBlue}});
  h.ExpectShown("one colour");

  h.Draw({{Op::Fill, all, kSlate}, {Op::Put, RECT{50, 40, 87, 63}}});
  h.ExpectShown("a picture on its background");

  // The next picture: smaller, elsewhere, on another colour; nothing of the last stays.
  h.Draw({{Op::Fill, all, kGreen}, {Op::Put, RECT{5, 70, 17, 79}}});
  h.ExpectShown("the next picture");

  // A drawing that does not start afresh: it grows the picture's box up, left, right and down,
  // fills in the background's colour inside the box and outside it.
  h.Draw({{Op::Fill, RECT{0, 60, 8, 75}, kRed},
          {Op::Put, RECT{14, 75, 30, 90}},
          {Op::Fill, RECT{6, 72, 12, 78}, kGreen},
          {Op::Fill, RECT{100, 10, 120, 20}, kGreen},
          {Op::Put, RECT{h.size.cx - 6, h.size.cy - 5, h.size.cx, h.size.cy}}});
  h.ExpectShown("a drawing over the last");

  // Drawings one after another without waiting for the compositor: each starts from the last.
  for (int i = 0; i < 6; ++i)
    h.Draw({{Op::Put, RECT{20 + 9 * i, 20 + 3 * i, 26 + 9 * i, 25 + 3 * i}},
            {Op::Fill, RECT{2 + i, 80, 3 + i, 86}, i % 2 ? kGreen : kRed}});
  h.ExpectShown("drawings in a row");

  h.Draw({{Op::Fill, all, 0x000000}});
  h.ExpectShown("black again");
}

const FrameCase kFrames[] = {
    {"Box", 1, true},
    {"BoxAtScaleTwo", 2, true},
    {"WholeSurface", 1, false},
    {"WholeSurfaceAtScaleTwo", 2, false},
};

INSTANTIATE_TEST_SUITE_P(Each, E2eWaylandFrame, ::testing::ValuesIn(kFrames),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
