// A private X server for one test: Xvfb on a display number it picks itself (-displayfd), so
// tests run in parallel without choosing numbers, and no test touches the user's display.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "tests/e2e/support/ChildProcess.h"

namespace e2e {

class XvfbServer {
public:
  // A 24-bit screen of the given size; throws when Xvfb does not come up within 10 s. `extraArgs`
  // go to Xvfb as they are (e.g. "-extension", "MIT-SHM" for a server without shared memory).
  explicit XvfbServer(int width = 640, int height = 480, const std::vector<std::string>& extraArgs = {});
  ~XvfbServer();
  XvfbServer(const XvfbServer&) = delete;
  XvfbServer& operator=(const XvfbServer&) = delete;

  const std::string& Display() const { return m_display; }  // ":N"
  int Width() const { return m_width; }
  int Height() const { return m_height; }
  // Ends the server (SIGKILL, as a crash would) and reaps it.
  void Kill();
  bool Running() { return m_process && m_process->Running(); }

private:
  std::unique_ptr<ChildProcess> m_process;
  std::string m_display;
  int m_width;
  int m_height;
};

}  // namespace e2e
