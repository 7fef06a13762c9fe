// Atomic whole-file replacement through a temporary file and rename(2).
#include "framework/winapi/core/AtomicFile.h"

#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <ctime>

namespace fw {
namespace {

bool Fail(int error) {
  errno = error;
  return false;
}

bool WriteAll(int fd, std::string_view bytes) {
  while (!bytes.empty()) {
    ssize_t n = ::write(fd, bytes.data(), bytes.size());
    if (n < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    bytes.remove_prefix(static_cast<std::size_t>(n));
  }
  return true;
}

std::string DirectoryOf(const std::string& path) {
  std::size_t slash = path.rfind('/');
  if (slash == std::string::npos) return ".";
  return slash == 0 ? "/" : path.substr(0, slash);
}

// The file a write must replace: the end of a chain of symbolic links, which need not exist yet
// (a dangling link is written through), else the path itself. Empty for a loop.
std::string ResolveTarget(std::string path) {
  for (int hops = 0; hops < 40; ++hops) {
    struct stat st {};
    if (::lstat(path.c_str(), &st) != 0 || !S_ISLNK(st.st_mode)) return path;
    char link[PATH_MAX];
    ssize_t n = ::readlink(path.c_str(), link, sizeof link);
    if (n <= 0 || static_cast<std::size_t>(n) >= sizeof link) return {};
    std::string next(link, static_cast<std::size_t>(n));
    path = next[0] == '/' ? next : DirectoryOf(path) + "/" + next;
  }
  return {};
}

long ParseNumber(std::string_view& s) {
  long n = 0;
  std::size_t i = 0;
  for (; i < s.size() && i < 12 && s[i] >= '0' && s[i] <= '9'; ++i) n = n * 10 + (s[i] - '0');
  if (i == 0) return -1;
  s.remove_prefix(i);
  return n;
}

bool TakePrefix(std::string_view& s, std::string_view prefix) {
  if (s.substr(0, prefix.size()) != prefix) return false;
  s.remove_prefix(prefix.size());
  return true;
}

// Removes the temporaries of `base` whose writer is gone, so that writers killed mid-write do
// not fill the directory. Only this user's regular files are touched.
void RemoveStaleTemps(const std::string& dir, const std::string& base) {
  DIR* d = ::opendir(dir.c_str());
  if (d == nullptr) return;
  const std::time_t now = std::time(nullptr);
  while (dirent* entry = ::readdir(d)) {
    const long pid = TempFileOwner(entry->d_name, base);
    if (pid <= 0) continue;
    struct stat st {};
    if (::fstatat(::dirfd(d), entry->d_name, &st, AT_SYMLINK_NOFOLLOW) != 0 || !S_ISREG(st.st_mode)) continue;
    if (st.st_uid != ::geteuid() && ::geteuid() != 0) continue;
    const bool dead = pid > INT_MAX || (::kill(static_cast<pid_t>(pid), 0) != 0 && errno == ESRCH);
    const bool old = now - st.st_mtime > kStaleTempSeconds;
    if (dead || old) ::unlinkat(::dirfd(d), entry->d_name, 0);
  }
  ::closedir(d);
}

// Owner and group of the old file where the writer may set them, then its permissions; without
// the group bits when the group stays the writer's own, so no other group gains a reader.
bool TakeOwnerAndMode(int fd, const struct stat& old) {
  struct stat now {};
  if (::fstat(fd, &now) != 0) return false;
  bool groupKept = now.st_gid == old.st_gid;
  if (now.st_uid != old.st_uid || !groupKept) {
    if (::fchown(fd, old.st_uid, old.st_gid) == 0 || ::fchown(fd, static_cast<uid_t>(-1), old.st_gid) == 0) {
      groupKept = true;
    }
  }
  mode_t mode = old.st_mode & 07777;
  if (!groupKept) mode &= static_cast<mode_t>(~02070);
  return ::fchmod(fd, mode) == 0;
}

}  // namespace

long TempFileOwner(std::string_view name, std::string_view base) {
  if (!TakePrefix(name, ".") || !TakePrefix(name, base)) return 0;
  long pid = 0;
  if (TakePrefix(name, ".tmp-")) {  // ".NAME.tmp-PID-N"
    pid = ParseNumber(name);
    if (pid <= 0 || !TakePrefix(name, "-") || ParseNumber(name) < 0 || !name.empty()) return 0;
    return pid;
  }
  if (TakePrefix(name, ".")) {  // the older ".NAME.PID.N.tmp"
    pid = ParseNumber(name);
    if (pid <= 0 || !TakePrefix(name, ".") || ParseNumber(name) < 0 || name != ".tmp") return 0;
    return pid;
  }
  return 0;
}

bool ReplaceFileContents(const std::string& path, std::string_view contents, const ReplaceHooks* hooks) {
  if (path.empty()) return Fail(ENOENT);
  const std::string target = ResolveTarget(path);
  if (target.empty()) return Fail(ELOOP);
  const std::string dir = DirectoryOf(target);
  const std::size_t slash = target.rfind('/');
  const std::string base = slash == std::string::npos ? target : target.substr(slash + 1);

  struct stat old {};
  const bool hadOld = ::stat(target.c_str(), &old) == 0;
  if (hadOld && !S_ISREG(old.st_mode)) return Fail(S_ISDIR(old.st_mode) ? EISDIR : EINVAL);
  RemoveStaleTemps(dir, base);

  // Owner-only at first: nobody else can open the file before its final owner and mode are set.
  const mode_t createMode = hadOld ? (old.st_mode & 0700) : 0666;
  std::string temp;
  int fd = -1;
  for (int attempt = 0; attempt < 100 && fd < 0; ++attempt) {
    temp = dir + "/." + base + ".tmp-" + std::to_string(::getpid()) + "-" + std::to_string(attempt);
    fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, createMode);
    if (fd < 0 && errno != EEXIST) return false;
  }
  if (fd < 0) return false;

  // The first step that fails gives the reason (errno) the caller sees.
  int error = 0;
  auto step = [&error](bool ok) {
    if (!ok && error == 0) error = errno != 0 ? errno : EIO;
    return ok;
  };
  bool ok = step(!hadOld || TakeOwnerAndMode(fd, old));
  if (ok) ok = step(WriteAll(fd, contents));
  if (ok) ok = step(::fsync(fd) == 0);
  if (!step(::close(fd) == 0)) ok = false;
  if (ok && hooks != nullptr && hooks->beforeRename && !hooks->beforeRename(temp)) return Fail(EINTR);
  if (ok) ok = step(::rename(temp.c_str(), target.c_str()) == 0);
  if (!ok) {
    ::unlink(temp.c_str());
    return Fail(error);
  }
  // The rename itself must reach the disk for the new content to survive a power cut.
  int dirFd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (dirFd >= 0) {
    ::fsync(dirFd);
    ::close(dirFd);
  }
  return true;
}

}  // namespace fw
