// A private directory for one end-to-end test.
#include "tests/e2e/support/TempDir.h"

#include <cstdlib>
#include <filesystem>
#include <stdexcept>
#include <vector>

namespace e2e {

// Makes a uniquely named directory under the system's temporary path, hands out subdirectories of
// it, and deletes the whole tree in the destructor.
TempDir::TempDir() {
  std::string pattern = (std::filesystem::temp_directory_path() / "gravnel-e2e-XXXXXX").string();
  std::vector<char> buf(pattern.begin(), pattern.end());
  buf.push_back('\0');
  if (!mkdtemp(buf.data())) throw std::runtime_error("mkdtemp failed");
  m_path = buf.data();
}

TempDir::~TempDir() {
  std::error_code ec;
  // With `ec` a failed removal is reported there instead of thrown from the destructor.
  std::filesystem::remove_all(m_path, ec);
}

std::string TempDir::Sub(const std::string& name) const {
  std::filesystem::path p = std::filesystem::path(m_path) / name;
  std::filesystem::create_directories(p);
  return p.string();
}

}  // namespace e2e
