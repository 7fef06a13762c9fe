// The tests' own Wayland client on a compositor: input as a user gives it (one virtual keyboard
// and one virtual pointer for the whole test, where the compositor offers those protocols), a
// window that logs what reaches it, and a top-layer panel.
//
//   WaylandTestClient c(runtimeDir, "wayland-1");
//   c.OpenLoggingWindow();          // a native window behind the show
//   c.Key(KEY_A);                   // press and release
//   c.Sync(); c.Logged().keys;      // what the window got
#pragma once

#include <cstdint>
#include <memory>
#include <string>

namespace e2e {

struct WindowLog {
  // Presses only: the release of the key or button that ended the show comes after the show has
  // gone, to whatever has the focus then.
  int keys = 0;
  int buttons = 0;
  int axes = 0;     // wheel turns
  int motions = 0;  // pointer motion inside it
  int enters = 0;   // the pointer coming in
};

class WaylandTestClient {
public:
  // Connects to `display` in `runtimeDir`; throws when it cannot.
  WaylandTestClient(const std::string& runtimeDir, const std::string& display);
  ~WaylandTestClient();
  WaylandTestClient(const WaylandTestClient&) = delete;
  WaylandTestClient& operator=(const WaylandTestClient&) = delete;

  // A mapped toplevel of one colour that counts the input it receives; true once it is shown.
  bool OpenLoggingWindow();
  WindowLog Logged();
  // A top-layer surface `height` pixels high along the top of the first output, of one colour.
  bool OpenPanel(int height, std::uint32_t rgb);

  // Whether the compositor offers virtual keyboards and pointers.
  bool HasVirtualInput() const;
  void Key(std::uint32_t evdevCode);   // press, then release
  void Click(std::uint32_t evdevButton);
  void Wheel(int notches);              // positive: down
  void Move(int dx, int dy);
  // Everything sent has reached the compositor and what it answered has been read.
  void Sync();

private:
  struct State;
  std::unique_ptr<State> m_s;
};

}  // namespace e2e
