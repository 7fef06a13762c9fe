// File systems that refuse writes, for tests of what a program does then: a tiny tmpfs that fills
// up, one without free inodes, a folder made read-only. The mounts live in a mount namespace of
// this process's own, entered once (its children see them too), so the machine's mounts are never
// touched; each is taken away at the end of its scope.
#pragma once

#include <fcntl.h>
#include <sched.h>
#include <sys/mount.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <string>

class PrivateMount {
public:
  PrivateMount() = default;
  ~PrivateMount() { Unmount(); }
  PrivateMount(const PrivateMount&) = delete;
  PrivateMount& operator=(const PrivateMount&) = delete;

  // Whether mounts can be made here at all: empty, or why not.
  static std::string Possible() { return EnterOwnNamespace(); }

  void Unmount() {
    if (!m_dir.empty()) ::umount2(m_dir.c_str(), MNT_DETACH);
    m_dir.clear();
  }

  // A tmpfs on `dir` ("size=16k", "nr_inodes=4"). Empty, or why it could not be made.
  std::string Tmpfs(const std::string& dir, const std::string& options) {
    std::string why = EnterOwnNamespace();
    if (why.empty() && ::mount("gravnel-test", dir.c_str(), "tmpfs", 0, options.c_str()) != 0)
      why = Why("mount tmpfs -o " + options);
    if (why.empty()) m_dir = dir;
    return why;
  }

  // `dir` over itself, read-only: writes there fail with EROFS, also for root.
  std::string ReadOnly(const std::string& dir) {
    std::string why = EnterOwnNamespace();
    if (why.empty() && ::mount(dir.c_str(), dir.c_str(), nullptr, MS_BIND, nullptr) != 0) why = Why("bind mount");
    if (why.empty()) m_dir = dir;
    if (why.empty() && ::mount(nullptr, dir.c_str(), nullptr, MS_REMOUNT | MS_BIND | MS_RDONLY, nullptr) != 0)
      why = Why("remount read-only");
    return why;
  }
  // Fills the file system `path` is on: the file grows until no block is left.
  static void FillUp(const std::string& path) {
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    if (fd < 0) return;
    const std::string block(4096, 'x');
    while (::write(fd, block.data(), block.size()) > 0) {
    }
    ::close(fd);
  }

  // The read-only folder writable again.
  std::string MakeWritable() {
    if (::mount(nullptr, m_dir.c_str(), nullptr, MS_REMOUNT | MS_BIND, nullptr) != 0) return Why("remount read-write");
    return {};
  }

private:
  static std::string Why(const std::string& what) { return what + ": " + std::strerror(errno); }

  // Mounts need root (CAP_SYS_ADMIN); the namespace's mounts must not propagate back. Once per
  // process, so that children started earlier share the mounts made later.
  static std::string EnterOwnNamespace() {
    static const std::string why = [] {
      if (::unshare(CLONE_NEWNS) != 0) return Why("unshare(CLONE_NEWNS), needs root");
      if (::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0) return Why("making / private");
      return std::string();
    }();
    return why;
  }

  std::string m_dir;
};
