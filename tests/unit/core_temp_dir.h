// A private temporary directory for one test, which also points the profile functions'
// configuration directory into it, so no test touches the user's real ~/.config.
#pragma once

#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/stat.h>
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

// Permission bits mean nothing to root, so tests of unreadable files skip there.
inline bool RunningAsRoot() { return ::geteuid() == 0; }
