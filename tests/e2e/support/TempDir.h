// A private directory for one end-to-end test (the program's HOME and configuration), removed
// with everything in it when the test ends.
#pragma once

#include <string>

namespace e2e {

class TempDir {
public:
  TempDir();
  ~TempDir();
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;
  const std::string& Path() const { return m_path; }
  // A subdirectory, made when missing; its path.
  std::string Sub(const std::string& name) const;

private:
  std::string m_path;
};

}  // namespace e2e
