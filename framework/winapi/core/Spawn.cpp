// Process start with posix_spawn: the exact path given, the exact arguments, no shell.
#include "framework/core/Spawn.h"

#include <spawn.h>
#include <sys/wait.h>

#include <cerrno>
#include <cstdarg>
#include <algorithm>
#include <cstring>
#include <vector>

// Runs a program with the caller's environment and waits for its exit code, and names the running
// executable through a /proc link.
extern char** environ;

std::intptr_t _spawnl(int mode, const char* cmdname, const char* arg0, ...) {
  if (mode != _P_WAIT || cmdname == nullptr || arg0 == nullptr) return -1;
  std::vector<char*> argv;
  argv.push_back(const_cast<char*>(arg0));
  va_list args;
  // The caller must end the arguments with a null pointer, the only thing that stops this loop.
  va_start(args, arg0);
  while (const char* a = va_arg(args, const char*)) argv.push_back(const_cast<char*>(a));
  va_end(args);
  argv.push_back(nullptr);

  pid_t pid = 0;
  if (posix_spawn(&pid, cmdname, nullptr, nullptr, argv.data(), environ) != 0) return -1;
  int status = 0;
  // A signal handler can interrupt the wait; giving up then would lose the exit code and leave the
  // child unreaped.
  while (waitpid(pid, &status, 0) < 0) {
    if (errno != EINTR) return -1;
  }
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

DWORD GetModuleFileNameA(HMODULE hModule, LPSTR buffer, DWORD size) {
  if (hModule != nullptr || buffer == nullptr || size == 0) return 0;
  static constexpr char kSelf[] = "/proc/self/exe";
  // Leaves room for the terminator: size 5 gives "/pro" and returns 4.
  const DWORD n = std::min<DWORD>(static_cast<DWORD>(sizeof(kSelf) - 1), size - 1);
  std::memcpy(buffer, kSelf, n);
  buffer[n] = '\0';
  return n;
}
