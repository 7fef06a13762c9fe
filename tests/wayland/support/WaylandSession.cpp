// Compositors for the Wayland tests.
#include "tests/wayland/support/WaylandSession.h"

#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>

#include "tests/e2e/support/Installation.h"
#include "tests/e2e/support/SaverSession.h"
#include "tests/e2e/support/WaitUntil.h"
#include "tests/e2e/support/XClient.h"

namespace e2e {

namespace fs = std::filesystem;

namespace {

// A file that cannot be opened yields an empty string instead of an error, so the log readers can
// be used in a failure message even when the process has written nothing yet.
std::string ReadAll(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// A binary PPM (P6) as grim writes it.
std::optional<Capture> ReadPpm(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::string magic;
  int w = 0, h = 0, maxval = 0;
  // With maxval 255 each sample is one byte, which the three bytes per pixel below rely on.
  if (!(in >> magic >> w >> h >> maxval) || magic != "P6" || maxval != 255 || w <= 0 || h <= 0) return std::nullopt;
  // Exactly one whitespace byte parts the header from the pixels, and >> leaves it unread.
  // Skipping whitespace in general would also swallow leading pixel bytes that happen to have such
  // a value, 0x20 for instance.
  in.get();
  std::vector<unsigned char> rgb(static_cast<std::size_t>(w) * h * 3);
  if (!in.read(reinterpret_cast<char*>(rgb.data()), static_cast<std::streamsize>(rgb.size()))) return std::nullopt;
  Capture c{w, h, std::vector<std::uint32_t>(static_cast<std::size_t>(w) * h)};
  // Packs three bytes into 0x00RRGGBB: FF 00 00 becomes 0xFF0000. Pixel 2 comes from bytes 6, 7
  // and 8.
  for (std::size_t i = 0; i < c.pixels.size(); ++i)
    c.pixels[i] = (std::uint32_t{rgb[3 * i]} << 16) | (std::uint32_t{rgb[3 * i + 1]} << 8) | rgb[3 * i + 2];
  return c;
}

}  // namespace

std::unique_ptr<WaylandSession> WaylandSession::Sway(const std::string& config, int outputs) {
  // The constructor is private, which std::make_unique cannot reach, hence the plain new.
  auto s = std::unique_ptr<WaylandSession>(new WaylandSession);
  const std::string configPath = s->m_runtime.Path() + "/sway.conf";
  // The temporary stream is closed at the end of this statement, so the configuration is written
  // out before sway is started.
  std::ofstream(configPath) << config;
  // The compositor's runtime directory is its own, as a login would make it.
  GiveToUnprivileged(s->m_runtime.Path());
  chmod(s->m_runtime.Path().c_str(), 0700);
  s->m_compositorLog = s->m_home.Path() + "/compositor.log";
  // The wlroots variables let sway run without a screen, a GPU or input devices: a headless
  // backend, software rendering through pixman, and no failure when libinput finds nothing. With
  // outputs = 2 the list ends in WLR_HEADLESS_OUTPUTS=2.
  const std::vector<std::string> env{"PATH=/usr/bin:/bin", "HOME=" + s->m_runtime.Path(),
                                     "XDG_RUNTIME_DIR=" + s->m_runtime.Path(), "WLR_BACKENDS=headless",
                                     "WLR_RENDERER=pixman", "WLR_LIBINPUT_NO_DEVICES=1",
                                     "WLR_HEADLESS_OUTPUTS=" + std::to_string(outputs)};
  s->m_compositor = std::make_unique<ChildProcess>(AsUnprivileged({"sway", "-c", configPath}), env, s->m_compositorLog,
                                                   StandardDescriptors{}, ProcessGroup::kOwnGroup);
  // The log is read while the session still exists; the throw then destroys it, and its destructor
  // stops whatever is left of the compositor.
  if (!s->WaitForSocket()) throw std::runtime_error("sway did not start:\n" + s->CompositorLog());
  return s;
}

std::unique_ptr<WaylandSession> WaylandSession::Nested(int width, int height, const std::vector<std::string>& command,
                                                      const std::vector<std::string>& extraEnv, const std::string& name) {
  auto s = std::unique_ptr<WaylandSession>(new WaylandSession);
  // The X server has to come first, as its display name goes into both the environment and the
  // arguments of the compositor.
  s->m_outer = std::make_unique<XvfbServer>(width, height);
  GiveToUnprivileged(s->m_runtime.Path());
  chmod(s->m_runtime.Path().c_str(), 0700);
  s->m_compositorLog = s->m_home.Path() + "/compositor.log";
  std::vector<std::string> env{"PATH=/usr/bin:/bin", "HOME=" + s->m_runtime.Path(),
                               "XDG_RUNTIME_DIR=" + s->m_runtime.Path(), "DISPLAY=" + s->m_outer->Display(),
                               "LIBGL_ALWAYS_SOFTWARE=1"};
  env.insert(env.end(), extraEnv.begin(), extraEnv.end());
  // The "--" ends the options of dbus-run-session, so that those in `command` go to the
  // compositor.
  std::vector<std::string> argv{"dbus-run-session", "--"};
  // Callers build `command` before the Xvfb exists, so they write @DISPLAY@ where its name
  // belongs, and it is filled in here.
  for (const std::string& a : command) argv.push_back(a == "@DISPLAY@" ? s->m_outer->Display() : a);
  // dbus-run-session ends on SIGTERM without passing it on: the compositor is reached as a group.
  s->m_compositor = std::make_unique<ChildProcess>(AsUnprivileged(argv), env, s->m_compositorLog,
                                                   StandardDescriptors{}, ProcessGroup::kOwnGroup);
  if (!s->WaitForSocket()) throw std::runtime_error(name + " did not start:\n" + s->CompositorLog());
  return s;
}

std::unique_ptr<WaylandSession> WaylandSession::Mutter(int width, int height, int monitors) {
  // The socket name has to begin with "wayland-", since WaitForSocket looks for that prefix.
  return Nested(width, height, {"mutter", "--nested", "--wayland", "--no-x11", "--wayland-display=wayland-gravnel"},
                {"MUTTER_DEBUG_NUM_DUMMY_MONITORS=" + std::to_string(monitors)}, "mutter");
}

std::unique_ptr<WaylandSession> WaylandSession::Kwin(int width, int height, const std::vector<std::string>& options) {
  // The installed binary carries a file capability that an unprivileged user may not be given
  // here (its exec fails): a copy without it runs the same compositor.
  static TempDir copyDir;
  const std::string copy = copyDir.Path() + "/kwin_wayland";
  // The directory is static, so the first call makes the copy and later sessions in the same
  // process reuse it.
  if (!fs::exists(copy)) {
    // copy_file takes over the content but not the extended attribute in which Linux keeps file
    // capabilities.
    fs::copy_file("/usr/bin/kwin_wayland", copy);
    // The unprivileged user needs to enter the directory as well as execute the file.
    chmod(copyDir.Path().c_str(), 0755);
    chmod(copy.c_str(), 0755);
  }
  // The QPainter compositing of kwin needs no GL.
  std::vector<std::string> command{copy, "--x11-display", "@DISPLAY@", "--no-lockscreen", "--socket", "wayland-gravnel"};
  command.insert(command.end(), options.begin(), options.end());
  return Nested(width, height, command, {"KWIN_COMPOSE=Q"}, "kwin");
}

// The compositor is stopped before any member goes. Members are then destroyed in reverse order of
// declaration, so the outer Xvfb outlives the compositor drawing on it, and the two directories go
// last.
WaylandSession::~WaylandSession() { StopCompositor(); }

void WaylandSession::StopCompositor() {
  // Null when a factory was left by an exception before it started the compositor.
  if (!m_compositor) return;
  m_compositor->Signal(SIGTERM);
  // SIGTERM gets five seconds to work before SIGKILL follows; with the second wait, a stubborn
  // compositor holds the caller for about ten seconds.
  if (!m_compositor->WaitExit(5000)) m_compositor->Signal(SIGKILL);
  m_compositor->WaitExit(5000);
}

// Polling stops for two reasons, a socket found or a compositor that has exited. The check of
// m_display at the end tells them apart, so an early exit fails at once instead of using up the
// whole limit.
bool WaylandSession::WaitForSocket() {
  return WaitUntil(kWaylandWaitMs, [&] {
        if (!m_compositor->Running()) return true;
        for (const auto& e : fs::directory_iterator(m_runtime.Path())) {
          const std::string name = e.path().filename().string();
          // "wayland-1" matches, while its companion "wayland-1.lock" does not.
          if (name.rfind("wayland-", 0) == 0 && name.find(".lock") == std::string::npos && e.is_socket()) {
            m_display = name;
            return true;
          }
        }
        return false;
      }) && !m_display.empty();
}

std::string WaylandSession::CompositorLog() const { return ReadAll(m_compositorLog); }

std::string WaylandSession::WriteRedShow(int ticks) const {
  const std::string file = m_home.Path() + "/red.txt";
  // The colour is written with blue first: 0000FF here is 0xFF0000 in a Capture.
  std::ofstream(file, std::ios::binary) << "Time=" << ticks << "\r\nBackColor=0000FF\r\n[MojieName=red]\r\n#\r\n[END]\r\n";
  fs::create_directories(m_home.Path() + "/.config");
  // Environment points XDG_CONFIG_HOME at this directory, so the show has to be written before
  // Start for the program to find it.
  std::ofstream(m_home.Path() + "/.config/Gravnel.ini", std::ios::binary) << "[General]\r\nFilez=" << file << ";\r\n";
  return file;
}

std::vector<std::string> WaylandSession::Environment() const {
  std::vector<std::string> env{"HOME=" + m_home.Path(), "XDG_CONFIG_HOME=" + m_home.Path() + "/.config",
                               "XDG_RUNTIME_DIR=" + m_runtime.Path(), "WAYLAND_DISPLAY=" + m_display,
                               "PATH=/usr/local/bin:/usr/bin:/bin", "GSETTINGS_BACKEND=memory"};
  // The list is built from scratch, so sanitizer settings of the test process have to be copied by
  // hand; those that are unset are left out.
  for (const char* name : {"ASAN_OPTIONS", "LSAN_OPTIONS", "UBSAN_OPTIONS"})
    if (const char* value = std::getenv(name)) env.push_back(std::string(name) + "=" + value);
  return env;
}

ChildProcess WaylandSession::Start(const std::vector<std::string>& args, const std::vector<std::string>& extraEnv) {
  std::vector<std::string> argv{SaverSession::Binary()};
  argv.insert(argv.end(), args.begin(), args.end());
  std::vector<std::string> env = Environment();
  env.insert(env.end(), extraEnv.begin(), extraEnv.end());
  return ChildProcess(argv, env, LogPath());
}

std::string WaylandSession::ProgramLog() const { return ReadAll(LogPath()); }

int WaylandSession::Swaymsg(const std::vector<std::string>& args, std::string& out) {
  std::string socket;
  // The name of sway's IPC socket contains ids that vary from run to run, so it is found by its
  // prefix.
  for (const auto& e : fs::directory_iterator(m_runtime.Path()))
    if (e.path().filename().string().rfind("sway-ipc.", 0) == 0) socket = e.path().string();
  std::vector<std::string> argv{"swaymsg", "-s", socket};
  argv.insert(argv.end(), args.begin(), args.end());
  return RunCapturing(argv, {"PATH=/usr/bin:/bin"}, out, kWaylandWaitMs);
}

std::optional<Capture> WaylandSession::CaptureOutput(const std::string& output) {
  // Set for nested compositors alone. The capture is then the whole Xvfb screen, and `output` is
  // not looked at.
  if (m_outer) {
    XClient client(m_outer->Display());
    int w = DisplayWidth(client.Raw(), 0), h = DisplayHeight(client.Raw(), 0);
    return Capture{w, h, client.Capture(0, 0, w, h)};
  }
  const std::string file = m_home.Path() + "/shot.ppm";
  std::vector<std::string> argv{"grim", "-t", "ppm"};
  // Without -o, grim puts all outputs into one picture.
  if (!output.empty()) argv.insert(argv.end(), {"-o", output});
  argv.push_back(file);
  if (RunTool(argv, {"PATH=/usr/bin:/bin", "XDG_RUNTIME_DIR=" + m_runtime.Path(), "WAYLAND_DISPLAY=" + m_display}) != 0)
    return std::nullopt;
  return ReadPpm(file);
}

}  // namespace e2e
