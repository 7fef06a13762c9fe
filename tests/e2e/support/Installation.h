// The program installed as a user installs it (`cmake --install` of the build the tests run, into
// a private prefix), and what the tests of the real hosts need around it: running a host as an
// unprivileged user and finding the processes of an installed binary.
#pragma once

#include <sys/types.h>

#include <string>
#include <vector>

#include "tests/e2e/support/TempDir.h"

namespace e2e {

class Installation {
public:
  // Installs into a fresh prefix; throws with the installer's output when it fails.
  Installation();
  const std::string& Prefix() const { return m_prefix; }
  std::string Path(const std::string& relative) const { return m_prefix + "/" + relative; }
  // What the installer printed.
  std::string Log() const;

  // The build tree the tested binary comes from (the folder holding its CMakeCache.txt).
  static std::string BuildDir();

private:
  TempDir m_dir;
  std::string m_prefix;
};

// The whole contents of a file, "" when it cannot be read.
std::string ReadFile(const std::string& path);
// Runs a tool to its end (at most timeoutMs) with its standard output and error in `output`; its
// exit code, -1 when it did not end normally in time.
int RunCapturing(const std::vector<std::string>& argv, const std::vector<std::string>& env, std::string& output,
                 int timeoutMs = 60000);

// XScreenSaver refuses to run hacks as root: when the tests run as root, a host is started as
// nobody, and the folders it reads or writes are made its own.
bool RunningAsRoot();
std::vector<std::string> AsUnprivileged(const std::vector<std::string>& argv);
void GiveToUnprivileged(const std::string& path);  // the folder and everything in it

// The running processes whose executable is the file at `path` (links resolved), of any user.
std::vector<pid_t> ProcessesOf(const std::string& path);
// One variable of a running process's environment, "" when it is not set.
std::string EnvironmentOf(pid_t pid, const std::string& name);

}  // namespace e2e
