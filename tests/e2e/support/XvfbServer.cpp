// A private X server for one test.
#include "tests/e2e/support/XvfbServer.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <unistd.h>

#include <stdexcept>

namespace e2e {

// Starts Xvfb as a child process and reads the display number it picked from a pipe, so the
// constructor returns only after the server has reported one. Kill drops the process object, so
// the destructor's own call does nothing after a test has ended the server early.
XvfbServer::XvfbServer(int width, int height, const std::vector<std::string>& extraArgs)
    : m_width(width), m_height(height) {
  int fds[2];
  if (pipe2(fds, O_CLOEXEC) != 0) throw std::runtime_error("pipe failed");
  fcntl(fds[1], F_SETFD, 0);  // the write end is the server's: it prints its display number there
  std::string geometry = std::to_string(width) + "x" + std::to_string(height) + "x24";
  std::vector<std::string> args{"Xvfb", "-displayfd", std::to_string(fds[1]), "-screen", "0", geometry, "-nolisten",
                                "tcp", "-noreset"};
  args.insert(args.end(), extraArgs.begin(), extraArgs.end());
  try {
    m_process = std::make_unique<ChildProcess>(args,
        std::vector<std::string>{"PATH=/usr/bin:/bin"}, "/dev/null");
  } catch (...) {
    close(fds[0]);
    close(fds[1]);
    throw;
  }
  // Once this copy is closed only the server holds the write end: if it exits early, read returns
  // 0 and the loop stops without waiting for the timeout.
  close(fds[1]);
  std::string number;
  pollfd pfd{fds[0], POLLIN, 0};
  while (poll(&pfd, 1, 10000) > 0) {
    char c;
    if (read(fds[0], &c, 1) != 1 || c == '\n') break;
    number += c;
  }
  close(fds[0]);
  if (number.empty()) throw std::runtime_error("Xvfb did not start");
  m_display = ":" + number;
}

XvfbServer::~XvfbServer() { Kill(); }

void XvfbServer::Kill() {
  if (!m_process) return;
  m_process->Signal(SIGKILL);
  m_process->WaitExit(5000);
  m_process.reset();
}

}  // namespace e2e
