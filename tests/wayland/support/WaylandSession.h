// One end-to-end run of the program on a Wayland compositor the test starts itself, as an
// ordinary user (nobody, when the test runs as root) with its own XDG_RUNTIME_DIR: sway headless,
// or mutter or kwin nested in a private Xvfb inside its own D-Bus session.
//
//   e2e::WaylandSession s = e2e::WaylandSession::Sway("output HEADLESS-1 resolution 640x480\n");
//   s.WriteRedShow();
//   auto saver = s.Start({"/S"});
//   auto shot = s.CaptureOutput("HEADLESS-1");   // sway: grim; nested: the outer Xvfb
#pragma once

#include <algorithm>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "tests/e2e/support/ChildProcess.h"
#include "tests/e2e/support/TempDir.h"
#include "tests/e2e/support/XvfbServer.h"

namespace e2e {

// Limits for what a compositor and the program do within a few ticks, under the sanitizers.
inline constexpr int kWaylandWaitMs = 20000;

// A rectangle of pixels; empty (right < left) when nothing was found.
struct Box {
  int left = 1 << 30, top = 1 << 30, right = -1, bottom = -1;
  int Width() const { return right - left; }
};

struct Capture {
  int width = 0, height = 0;
  std::vector<std::uint32_t> pixels;  // 0x00RRGGBB, width * height
  std::uint32_t At(int x, int y) const { return pixels[static_cast<std::size_t>(y) * width + x]; }
  // The box of the pixels that are not `background`, in the top left width x height of the
  // capture (all of it by default).
  Box InkOf(std::uint32_t background, int w = -1, int h = -1) const {
    Box b;
    for (int y = 0; y < (h < 0 ? height : h); ++y)
      for (int x = 0; x < (w < 0 ? width : w); ++x)
        if (At(x, y) != background) {
          b.left = std::min(b.left, x), b.top = std::min(b.top, y);
          b.right = std::max(b.right, x + 1), b.bottom = std::max(b.bottom, y + 1);
        }
    return b;
  }
};

class WaylandSession {
public:
  // sway headless with this configuration text and `outputs` headless outputs (HEADLESS-1 ...).
  static std::unique_ptr<WaylandSession> Sway(const std::string& config, int outputs = 1);
  // mutter --nested --wayland in a private Xvfb of this size, in dbus-run-session, with this many
  // 800x600 monitors side by side in its window.
  static std::unique_ptr<WaylandSession> Mutter(int width, int height, int monitors = 1);
  // kwin_wayland --x11-display in a private Xvfb of this size, in dbus-run-session, with more
  // options of its windowed mode (--output-count, --scale, --width, --height).
  static std::unique_ptr<WaylandSession> Kwin(int width, int height, const std::vector<std::string>& options = {});
  ~WaylandSession();

  const std::string& RuntimeDir() const { return m_runtime.Path(); }
  const std::string& Display() const { return m_display; }
  bool Running() { return m_compositor->Running(); }
  // The compositor's own log, for failure messages.
  std::string CompositorLog() const;
  // The outer X server of a nested compositor (mutter); nullptr for sway.
  XvfbServer* Outer() { return m_outer.get(); }
  void StopCompositor();

  // The red show of the X11 tests (BackColor=0000FF, a "#" drawn again on every tick, or after
  // `ticks` more ticks); its path.
  std::string WriteRedShow(int ticks = 0) const;
  // HOME, XDG_CONFIG_HOME, XDG_RUNTIME_DIR and WAYLAND_DISPLAY, no DISPLAY, and a plain PATH.
  std::vector<std::string> Environment() const;
  ChildProcess Start(const std::vector<std::string>& args, const std::vector<std::string>& extraEnv = {});
  std::string ProgramLog() const;

  // swaymsg with these arguments against this sway; its exit code, its output in `out`.
  int Swaymsg(const std::vector<std::string>& args, std::string& out);
  // sway: one output's pixels through grim; the outer Xvfb's for a nested compositor.
  std::optional<Capture> CaptureOutput(const std::string& output = "");

private:
  WaylandSession() = default;
  bool WaitForSocket();
  static std::unique_ptr<WaylandSession> Nested(int width, int height, const std::vector<std::string>& command,
                                                const std::vector<std::string>& env, const std::string& name);
  std::string LogPath() const { return m_home.Path() + "/gravnel.log"; }

  TempDir m_runtime;
  TempDir m_home;
  std::string m_display;
  std::string m_compositorLog;
  std::unique_ptr<XvfbServer> m_outer;
  std::unique_ptr<ChildProcess> m_compositor;
};

}  // namespace e2e
