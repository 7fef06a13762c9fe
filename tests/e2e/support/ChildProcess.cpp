// Programs started by a test with posix_spawn.
#include "tests/e2e/support/ChildProcess.h"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <stdexcept>

#include "tests/e2e/support/WaitUntil.h"

namespace e2e {

namespace {

// Spawns a program with chosen descriptors, default signal state and, on request, its own process
// group, then polls for its end. The constructor sets m_pid; WaitExit reaps the child and keeps
// the result in m_status, which tells the other methods that the pid must not be waited for again.
// The destructor kills a child that has not been reaped, so a test that leaves early leaves no
// process behind.
std::vector<char*> CStrings(const std::vector<std::string>& v) {
  std::vector<char*> out;
  for (const std::string& s : v) out.push_back(const_cast<char*>(s.c_str()));
  out.push_back(nullptr);
  return out;
}

}  // namespace

ChildProcess::ChildProcess(const std::vector<std::string>& argv, const std::vector<std::string>& env,
                           const std::string& logPath, const StandardDescriptors& stdio, ProcessGroup group)
    : m_ownGroup(group == ProcessGroup::kOwnGroup) {
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
  if (!logPath.empty()) {
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, logPath.c_str(), O_WRONLY | O_CREAT | O_APPEND, 0644);
    posix_spawn_file_actions_adddup2(&actions, STDOUT_FILENO, STDERR_FILENO);
  }
  const int wanted[3] = {stdio.in, stdio.out, stdio.err};
  // File actions run in the order added, so these override the defaults above. With a log and only
  // out set to 5, stdout goes to 5 while stderr stays on the log, having been duplicated earlier.
  for (int fd = 0; fd < 3; ++fd) {
    if (wanted[fd] == StandardDescriptors::kClosed) posix_spawn_file_actions_addclose(&actions, fd);
    else if (wanted[fd] >= 0) posix_spawn_file_actions_adddup2(&actions, wanted[fd], fd);
  }
  // The child starts with default signal handling and nothing blocked, whatever the test has.
  posix_spawnattr_t attr;
  posix_spawnattr_init(&attr);
  sigset_t none, all;
  sigemptyset(&none);
  sigfillset(&all);
  posix_spawnattr_setsigmask(&attr, &none);
  posix_spawnattr_setsigdefault(&attr, &all);
  short flags = POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF;
  if (m_ownGroup) {
    // Group 0 makes the child's pid its group id, which is why -m_pid addresses the group later.
    posix_spawnattr_setpgroup(&attr, 0);
    flags |= POSIX_SPAWN_SETPGROUP;
  }
  posix_spawnattr_setflags(&attr, flags);
  auto args = CStrings(argv);
  auto envp = CStrings(env);
  int rc = posix_spawnp(&m_pid, args[0], &actions, &attr, args.data(), envp.data());
  posix_spawn_file_actions_destroy(&actions);
  posix_spawnattr_destroy(&attr);
  if (rc != 0) throw std::runtime_error("cannot start " + argv[0]);
}

ChildProcess::ChildProcess(ChildProcess&& other) noexcept
    : m_pid(other.m_pid), m_ownGroup(other.m_ownGroup), m_status(other.m_status) {
  // The moved-from object's destructor then returns at once instead of killing the child its new
  // owner holds.
  other.m_pid = -1;
}

ChildProcess::~ChildProcess() {
  if (m_pid <= 0) return;
  // What the leader left behind goes too; its group id stays its own while any member lives.
  if (m_ownGroup) kill(-m_pid, SIGKILL);
  if (!m_status) {
    kill(m_pid, SIGKILL);
    int status = 0;
    // Blocks until the killed child is reaped, so no zombie remains.
    waitpid(m_pid, &status, 0);
  }
}

bool ChildProcess::Running() { return m_pid > 0 && !WaitExit(0); }

void ChildProcess::Signal(int sig) {
  if (m_pid <= 0) return;
  // Reaches surviving group members even after the leader has been reaped.
  if (m_ownGroup) kill(-m_pid, sig);
  else if (!m_status) kill(m_pid, sig);
}

std::optional<int> ChildProcess::WaitExit(int timeoutMs) {
  if (m_status || m_pid <= 0) return m_status;
  WaitUntil(
      timeoutMs,
      [&] {
        int status = 0;
        // WNOHANG gives 0 while the child runs, so polling continues.
        if (waitpid(m_pid, &status, WNOHANG) != m_pid) return false;
        m_status = status;
        return true;
      },
      5);
  return m_status;
}

int RunTool(const std::vector<std::string>& argv, const std::vector<std::string>& env, int timeoutMs) {
  ChildProcess p(argv, env);
  auto status = p.WaitExit(timeoutMs);
  // Timeout and death by signal both give -1; after a timeout, p's destructor kills the tool.
  if (!status || !WIFEXITED(*status)) return -1;
  return WEXITSTATUS(*status);
}

bool DiedOfSigterm(const std::optional<int>& status) {
  return status && WIFSIGNALED(*status) && WTERMSIG(*status) == SIGTERM;
}

std::string DescribeStatus(const std::optional<int>& status) {
  if (!status) return "still running";
  if (WIFEXITED(*status)) return "exited with " + std::to_string(WEXITSTATUS(*status));
  if (WIFSIGNALED(*status)) return "killed by signal " + std::to_string(WTERMSIG(*status));
  return "ended with status " + std::to_string(*status);
}

}  // namespace e2e
