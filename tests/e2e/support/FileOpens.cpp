// Opens of a file, counted from inotify's events.
#include "tests/e2e/support/FileOpens.h"

#include <poll.h>
#include <sys/inotify.h>
#include <unistd.h>

#include <chrono>
#include <stdexcept>

namespace e2e {

FileOpens::FileOpens(const std::string& path) {
  m_fd = inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
  // Closes are watched too: inotify merges identical events that follow each other unread, and
  // an open and a close in turn never are.
  if (m_fd < 0 || inotify_add_watch(m_fd, path.c_str(), IN_OPEN | IN_CLOSE) < 0) {
    if (m_fd >= 0) close(m_fd);
    throw std::runtime_error("cannot watch " + path);
  }
}

FileOpens::~FileOpens() { close(m_fd); }

void FileOpens::Read(int waitMs) {
  pollfd p{m_fd, POLLIN, 0};
  if (poll(&p, 1, waitMs) <= 0) return;
  alignas(inotify_event) char buffer[4096];
  for (;;) {
    const ssize_t n = read(m_fd, buffer, sizeof buffer);
    if (n <= 0) return;
    for (ssize_t at = 0; at < n;) {
      const auto* event = reinterpret_cast<const inotify_event*>(buffer + at);
      if (event->mask & IN_OPEN) ++m_opens;
      at += static_cast<ssize_t>(sizeof(inotify_event) + event->len);
    }
  }
}

int FileOpens::Count() {
  Read(0);
  return m_opens;
}

bool FileOpens::WaitFor(int n, int timeoutMs) {
  const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
  while (Count() < n) {
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(end - std::chrono::steady_clock::now());
    if (left.count() <= 0) return false;
    Read(static_cast<int>(left.count()));
  }
  return true;
}

}  // namespace e2e
