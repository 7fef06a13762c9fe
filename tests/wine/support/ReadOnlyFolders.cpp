// Read-only folders by a bind mount in a private mount namespace (root) or by permissions.
#include "tests/wine/support/ReadOnlyFolders.h"

#include <sched.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>

namespace wine {

namespace {

std::string Why(const std::string& what) { return what + ": " + std::strerror(errno); }

// Once per process: the mounts made after it are this process's and its children's alone.
std::string PrivateNamespace() {
  static const std::string why = [] {
    if (::unshare(CLONE_NEWNS) != 0) return Why("unshare(CLONE_NEWNS)");
    if (::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0) return Why("making / private");
    return std::string();
  }();
  return why;
}

}  // namespace

std::string ReadOnlyFolders::Add(const std::string& dir) {
  std::error_code ignored;
  std::filesystem::create_directories(dir, ignored);
  struct stat st = {};
  if (::stat(dir.c_str(), &st) != 0) return Why("stat " + dir);
  if (::geteuid() != 0) {
    if (::chmod(dir.c_str(), st.st_mode & 0555) != 0) return Why("chmod " + dir);
    m_folders.push_back({dir, false, static_cast<unsigned>(st.st_mode & 07777)});
    return {};
  }
  if (std::string why = PrivateNamespace(); !why.empty()) return why;
  if (::mount(dir.c_str(), dir.c_str(), nullptr, MS_BIND, nullptr) != 0) return Why("bind mount " + dir);
  m_folders.push_back({dir, true, 0});
  if (::mount(nullptr, dir.c_str(), nullptr, MS_REMOUNT | MS_BIND | MS_RDONLY, nullptr) != 0)
    return Why("remount read-only " + dir);
  return {};
}

ReadOnlyFolders::~ReadOnlyFolders() {
  for (auto it = m_folders.rbegin(); it != m_folders.rend(); ++it) {
    if (it->mounted) ::umount2(it->dir.c_str(), MNT_DETACH);
    else ::chmod(it->dir.c_str(), it->mode);
  }
}

}  // namespace wine
