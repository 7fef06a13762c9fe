// A program started by a test with posix_spawn, with an exact argument vector and environment.
// It is killed and reaped when the object goes, so a failing test leaves no process behind; one
// started as a process group takes every process it started with it.
#pragma once

#include <sys/types.h>

#include <optional>
#include <string>
#include <vector>

namespace e2e {

// The child's standard input, output and error: kInherited (standard input /dev/null, the others
// the log when there is one, else the test's own), kClosed, or a descriptor of the test's.
struct StandardDescriptors {
  static constexpr int kInherited = -1;
  static constexpr int kClosed = -2;
  int in = kInherited, out = kInherited, err = kInherited;
};

// kOwnGroup: the child leads a process group of its own, and Signal and the end reach every
// process in it (a compositor under dbus-run-session, which would otherwise leave it running).
enum class ProcessGroup { kShared, kOwnGroup };

class ChildProcess {
public:
  // Starts argv[0] (a path, or a name looked up in PATH) with exactly `env` as its environment;
  // stdout and stderr go to `logPath` when given, else to the test's own.
  ChildProcess(const std::vector<std::string>& argv, const std::vector<std::string>& env,
               const std::string& logPath = "", const StandardDescriptors& stdio = {},
               ProcessGroup group = ProcessGroup::kShared);
  ~ChildProcess();
  ChildProcess(ChildProcess&& other) noexcept;
  ChildProcess(const ChildProcess&) = delete;
  ChildProcess& operator=(const ChildProcess&) = delete;

  pid_t Pid() const { return m_pid; }
  bool Running();
  void Signal(int sig);
  // The wait status (as waitpid gives it) once the process has ended, waiting at most timeoutMs;
  // nothing while it still runs.
  std::optional<int> WaitExit(int timeoutMs);

private:
  pid_t m_pid = -1;
  bool m_ownGroup = false;
  std::optional<int> m_status;
};

// Runs a tool to its end (at most timeoutMs) and gives its exit code, -1 when it did not end
// normally in time.
int RunTool(const std::vector<std::string>& argv, const std::vector<std::string>& env, int timeoutMs = 10000);

// Ended by SIGTERM's default action, after its own orderly end: what hosts count as a normal end
// of a hack they stopped.
bool DiedOfSigterm(const std::optional<int>& status);

// "exited with 0", "killed by signal 11", for test messages.
std::string DescribeStatus(const std::optional<int>& status);

}  // namespace e2e
