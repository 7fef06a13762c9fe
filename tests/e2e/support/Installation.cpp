// The program installed into a private prefix, and the helpers of the host tests.
#include "tests/e2e/support/Installation.h"

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <stdexcept>

#include "tests/e2e/support/ChildProcess.h"
#include "tests/e2e/support/SaverSession.h"

namespace e2e {

namespace fs = std::filesystem;

namespace {

// Kept as numbers because lchown and setpriv both take them directly, so no user or group name has
// to be looked up.
constexpr uid_t kNobody = 65534;
constexpr gid_t kNogroup = 65534;

}  // namespace

std::string ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

int RunCapturing(const std::vector<std::string>& argv, const std::vector<std::string>& env, std::string& output,
                 int timeoutMs) {
  // The log lives in a directory of this call's own, so calls running side by side cannot mix
  // their output. It goes at return, which is why it is read into `output` first.
  TempDir dir;
  const std::string log = dir.Path() + "/output";
  int code = -1;
  {
    // The inner scope ends the child before the log is read: a tool that overran timeoutMs is
    // killed and reaped here, so it writes nothing more. In that case, or after death by a signal,
    // code stays -1.
    ChildProcess p(argv, env, log);
    auto status = p.WaitExit(timeoutMs);
    if (status && WIFEXITED(*status)) code = WEXITSTATUS(*status);
  }
  output = ReadFile(log);
  return code;
}

std::string Installation::BuildDir() {
  std::error_code ec;
  // Climbs from the binary's folder: for /b/src/gravnel it tries /b/src, then /b, then /. A bare
  // name without a folder is taken as relative to the working directory.
  for (fs::path dir = fs::absolute(SaverSession::Binary()).parent_path(); !dir.empty(); dir = dir.parent_path()) {
    if (fs::exists(dir / "CMakeCache.txt", ec)) return dir.string();
    // The root's parent is the root itself, so dir never becomes empty for an absolute path;
    // without this break the loop would not end.
    if (dir == dir.root_path()) break;
  }
  throw std::runtime_error("no build tree above " + SaverSession::Binary());
}

Installation::Installation() {
  m_prefix = m_dir.Sub("prefix");
  // The hosts run as another user: they must reach the installed files.
  chmod(m_dir.Path().c_str(), 0755);
  chmod(m_prefix.c_str(), 0755);
  std::string output;
  const int code = RunCapturing({"cmake", "--install", BuildDir(), "--prefix", m_prefix},
                                {"PATH=/usr/local/bin:/usr/bin:/bin", "HOME=" + m_dir.Path()}, output);
  // Kept for Log(). A failed install carries its output in the exception instead, since m_dir is
  // removed when the constructor throws.
  std::ofstream(m_dir.Path() + "/install.log", std::ios::binary) << output;
  if (code != 0) throw std::runtime_error("cmake --install failed:\n" + output);
}

std::string Installation::Log() const { return ReadFile(m_dir.Path() + "/install.log"); }

bool RunningAsRoot() { return geteuid() == 0; }

std::vector<std::string> AsUnprivileged(const std::vector<std::string>& argv) {
  if (!RunningAsRoot()) return argv;
  // --clear-groups drops root's supplementary groups, which a change of uid and gid alone would
  // leave in place. The "--" ends setpriv's own options, so those in argv reach the program.
  std::vector<std::string> out{"setpriv", "--reuid=" + std::to_string(kNobody), "--regid=" + std::to_string(kNogroup),
                               "--clear-groups", "--"};
  out.insert(out.end(), argv.begin(), argv.end());
  return out;
}

void GiveToUnprivileged(const std::string& path) {
  if (!RunningAsRoot()) return;
  auto give = [](const fs::path& p) {
    // lchown changes a symbolic link itself, so a link inside the folder does not hand over a
    // target outside it.
    if (lchown(p.c_str(), kNobody, kNogroup) != 0) throw std::runtime_error("cannot chown " + p.string());
  };
  chmod(path.c_str(), 0755);
  give(path);
  for (const auto& entry : fs::recursive_directory_iterator(path)) give(entry.path());
}

std::vector<pid_t> ProcessesOf(const std::string& path) {
  std::error_code ec;
  // /proc/PID/exe names the resolved file, so `path` must be resolved as well to compare equal. A
  // path that does not exist gives an empty list.
  const fs::path want = fs::canonical(path, ec);
  std::vector<pid_t> out;
  if (ec) return out;
  for (const auto& entry : fs::directory_iterator("/proc", ec)) {
    const std::string name = entry.path().filename().string();
    if (name.find_first_not_of("0123456789") != std::string::npos) continue;
    std::error_code gone;
    // A process that has ended meanwhile, or whose link may not be read, yields an empty path,
    // which never equals `want`.
    if (fs::read_symlink(entry.path() / "exe", gone) == want) out.push_back(static_cast<pid_t>(std::stol(name)));
  }
  return out;
}

std::string EnvironmentOf(pid_t pid, const std::string& name) {
  const std::string env = ReadFile("/proc/" + std::to_string(pid) + "/environ");
  const std::string key = name + "=";
  // Entries are separated by NUL bytes. In "A=1\0HOME=/t\0" a search for HOME skips the entry at
  // 0, goes on at 4 and returns "/t". The "=" in key keeps HOME from matching HOMEPATH. The kernel
  // shows the environment the process was started with, not its later setenv calls.
  for (std::size_t at = 0; at < env.size();) {
    const std::size_t end = env.find('\0', at);
    const std::string entry = env.substr(at, end == std::string::npos ? std::string::npos : end - at);
    if (entry.compare(0, key.size(), key) == 0) return entry.substr(key.size());
    if (end == std::string::npos) break;
    at = end + 1;
  }
  return "";
}

}  // namespace e2e
