// A private temporary directory for one test, which also points the profile functions'
// configuration directory into it, so no test touches the user's real ~/.config.
#pragma once

#include <gtest/gtest.h>
#include <stdlib.h>
#include <grp.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>

class CoreTempDir {
public:
  CoreTempDir() {
    std::string pattern = (std::filesystem::temp_directory_path() / "gravnel-test-XXXXXX").string();
    if (::mkdtemp(pattern.data()) == nullptr) ADD_FAILURE() << "mkdtemp failed";
    m_path = pattern;
    if (const char* old = ::getenv("XDG_CONFIG_HOME")) m_oldXdg = old;
    ::setenv("XDG_CONFIG_HOME", ConfigDir().c_str(), 1);
  }
  ~CoreTempDir() {
    if (m_oldXdg) ::setenv("XDG_CONFIG_HOME", m_oldXdg->c_str(), 1);
    else ::unsetenv("XDG_CONFIG_HOME");
    std::error_code ignored;
    std::filesystem::permissions(m_path, std::filesystem::perms::owner_all, ignored);
    std::filesystem::remove_all(m_path, ignored);
  }
  CoreTempDir(const CoreTempDir&) = delete;
  CoreTempDir& operator=(const CoreTempDir&) = delete;

  const std::string& Path() const { return m_path; }
  std::string ConfigDir() const { return m_path + "/config"; }
  std::string File(const std::string& name) const { return m_path + "/" + name; }

  // Writes bytes exactly as given (binary), returning the path.
  std::string Write(const std::string& name, const std::string& bytes) const {
    std::string p = File(name);
    std::filesystem::create_directories(std::filesystem::path(p).parent_path());
    std::ofstream(p, std::ios::binary) << bytes;
    return p;
  }
  static std::string Read(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  }

private:
  std::string m_path;
  std::optional<std::string> m_oldXdg;
};

inline bool RunningAsRoot() { return ::geteuid() == 0; }

// Permission bits mean nothing to root. So that tests of unreadable files run there too, this
// runs `check` as an ordinary user would: as root, in a child that has handed the test's folder
// to nobody and become nobody. The answer is "passed", "failed", or why the check could not run.
template <class Check>
std::string AsOrdinaryUser(const CoreTempDir& tmp, Check check) {
  if (!RunningAsRoot()) return check() ? "passed" : "failed";
  constexpr uid_t kNobody = 65534;
  std::error_code error;
  for (auto it = std::filesystem::recursive_directory_iterator(tmp.Path(), error);
       !error && it != std::filesystem::recursive_directory_iterator(); it.increment(error))
    if (::lchown(it->path().c_str(), kNobody, kNobody) != 0) return "cannot give the test's files to nobody";
  if (error || ::chown(tmp.Path().c_str(), kNobody, kNobody) != 0) return "cannot give the test's folder to nobody";
  const pid_t child = ::fork();
  if (child < 0) return "cannot fork";
  if (child == 0) {
    if (::setgroups(0, nullptr) != 0 || ::setgid(kNobody) != 0 || ::setuid(kNobody) != 0) ::_exit(2);
    ::_exit(check() ? 0 : 1);
  }
  int status = 0;
  if (::waitpid(child, &status, 0) != child || !WIFEXITED(status)) return "the check's process did not end normally";
  switch (WEXITSTATUS(status)) {
    case 0: return "passed";
    case 1: return "failed";
    default: return "cannot become nobody";
  }
}
