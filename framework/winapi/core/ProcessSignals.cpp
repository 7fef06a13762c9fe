// Signal handlers that only set flags, wake the loop, and arm the deadline of the orderly end.
#include "framework/winapi/core/ProcessSignals.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/time.h>
#include <unistd.h>

#include <cerrno>

namespace fw {
namespace {

// How long the loop has to end in order before the signal ends it: hosts wait about a second
// before they kill a hack, and a drawing into a huge window may take longer than that.
constexpr int kTerminationDeadlineMs = 700;

volatile sig_atomic_t g_terminate = 0;
volatile sig_atomic_t g_restart = 0;
int g_wake[2] = {-1, -1};

void Wake() {
  const int saved = errno;
  const char byte = 0;
  // A full pipe has woken the loop already.
  [[maybe_unused]] ssize_t n = write(g_wake[1], &byte, 1);
  errno = saved;
}

void OnTerminate(int) {
  if (!g_terminate) {
    g_terminate = 1;
    itimerval deadline{};
    deadline.it_value.tv_sec = kTerminationDeadlineMs / 1000;
    deadline.it_value.tv_usec = (kTerminationDeadlineMs % 1000) * 1000;
    setitimer(ITIMER_REAL, &deadline, nullptr);
  }
  Wake();
}

void OnRestart(int) {
  g_restart = 1;
  Wake();
}

// The loop did not end in time (a drawing that takes seconds, a write that blocks): the default
// action of SIGTERM ends the process now.
void OnDeadline(int) {
  signal(SIGTERM, SIG_DFL);
  sigset_t set;
  sigemptyset(&set);
  sigaddset(&set, SIGTERM);
  sigprocmask(SIG_UNBLOCK, &set, nullptr);
  raise(SIGTERM);
  _exit(128 + SIGTERM);
}

void Handle(int signo, void (*handler)(int)) {
  struct sigaction a{};
  a.sa_handler = handler;
  sigemptyset(&a.sa_mask);
  a.sa_flags = SA_RESTART;
  sigaction(signo, &a, nullptr);
}

}  // namespace

void WatchProcessSignals() {
  if (g_wake[0] >= 0) return;
  int fds[2];
  if (pipe2(fds, O_CLOEXEC | O_NONBLOCK) != 0) return;  // without a way to wake, the defaults stay
  g_wake[0] = fds[0];
  g_wake[1] = fds[1];
  signal(SIGPIPE, SIG_IGN);
  Handle(SIGALRM, OnDeadline);
  Handle(SIGTERM, OnTerminate);
  Handle(SIGUSR1, OnRestart);
  // Whoever started the show may have blocked them (a blocked signal would never arrive).
  sigset_t set;
  sigemptyset(&set);
  sigaddset(&set, SIGTERM);
  sigaddset(&set, SIGUSR1);
  sigaddset(&set, SIGALRM);
  sigprocmask(SIG_UNBLOCK, &set, nullptr);
}

int ProcessSignalFd() { return g_wake[0]; }

void DrainProcessSignalFd() {
  if (g_wake[0] < 0) return;
  char buf[64];
  while (read(g_wake[0], buf, sizeof buf) > 0) {
  }
}

bool TerminationRequested() { return g_terminate != 0; }

bool TakeRestartRequest() {
  if (!g_restart) return false;
  g_restart = 0;
  return true;
}

void DieOfTermination() {
  itimerval off{};
  setitimer(ITIMER_REAL, &off, nullptr);
  OnDeadline(SIGTERM);
  _exit(128 + SIGTERM);  // not reached
}

}  // namespace fw
