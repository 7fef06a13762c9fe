// Counts the opens of one file, by any process (inotify). A show whose files hold no picture, or
// whose only picture has Time=0, reads its file again on every tick: the opens count its ticks,
// so a test can wait for "three more ticks" instead of for a length of time.
#pragma once

#include <string>

namespace e2e {

class FileOpens {
public:
  explicit FileOpens(const std::string& path);  // throws when the file cannot be watched
  ~FileOpens();
  FileOpens(const FileOpens&) = delete;
  FileOpens& operator=(const FileOpens&) = delete;

  // The opens seen so far.
  int Count();
  // Waits until Count() reaches n; false when it has not after timeoutMs.
  bool WaitFor(int n, int timeoutMs = 10000);
  // Waits for `more` opens after those seen so far.
  bool WaitForMore(int more, int timeoutMs = 10000) { return WaitFor(Count() + more, timeoutMs); }

private:
  void Read(int waitMs);

  int m_fd = -1;
  int m_opens = 0;
};

}  // namespace e2e
