// Folders that the Windows programs a check starts may not write, also when the check runs as
// root (whom permissions do not stop): then each is bound read-only over itself in a mount
// namespace of the check's own process, which the programs started later inherit; otherwise its
// write permission is taken away. Each is given back when the object goes.
#pragma once

#include <string>
#include <vector>

namespace wine {

class ReadOnlyFolders {
public:
  ReadOnlyFolders() = default;
  ~ReadOnlyFolders();
  ReadOnlyFolders(const ReadOnlyFolders&) = delete;
  ReadOnlyFolders& operator=(const ReadOnlyFolders&) = delete;

  // `dir` (made if missing) read-only from now on; empty, or why it could not be done.
  std::string Add(const std::string& dir);

private:
  struct Folder {
    std::string dir;
    bool mounted;
    unsigned mode;
  };
  std::vector<Folder> m_folders;
};

}  // namespace wine
