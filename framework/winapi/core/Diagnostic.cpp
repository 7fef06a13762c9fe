// Diagnostic lines on standard error.
#include "framework/core/Diagnostic.h"

#include <limits.h>
#include <poll.h>
#include <unistd.h>

#include <cerrno>
#include <string>

void AfxDiagnostic(LPCTSTR line) {
  std::string text = line ? line : "";
  // At most what a pipe takes in one piece: a write that a waiting reader could see half of, or
  // that could wait for room, would defeat the reason for asking first.
  if (text.size() > PIPE_BUF - 1) text.resize(PIPE_BUF - 1);
  text += '\n';
  // Standard error may be a pipe or a socket that nobody reads: the show must not wait for it.
  // Only a descriptor that takes a write now gets one; the line is dropped otherwise.
  pollfd out{STDERR_FILENO, POLLOUT, 0};
  int ready;
  do ready = poll(&out, 1, 0);
  while (ready < 0 && errno == EINTR);
  if (ready != 1 || (out.revents & POLLOUT) == 0) return;
  ssize_t n;
  do n = write(STDERR_FILENO, text.data(), text.size());
  while (n < 0 && errno == EINTR);
}
