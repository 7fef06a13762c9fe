// Opening files for reading on a POSIX system.
#include "framework/core/CFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

CFile::~CFile() { CFile::Close(); }

BOOL CFile::Open(LPCTSTR fileName, UINT openFlags) {
  Close();
  constexpr UINT kWriteModes = 0x0003 | 0x1000;  // modeWrite, modeReadWrite, modeCreate
  if (fileName == nullptr || fileName[0] == '\0' || (openFlags & kWriteModes) != 0) return FALSE;
  // O_NONBLOCK keeps a FIFO from blocking the open until a writer comes; such a file is refused
  // below anyway.
  int fd;
  do {
    fd = ::open(fileName, O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
  } while (fd < 0 && errno == EINTR);
  if (fd < 0) return FALSE;
  struct stat st {};
  if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    ::close(fd);
    return FALSE;
  }
  int fl = ::fcntl(fd, F_GETFL);
  if (fl >= 0) ::fcntl(fd, F_SETFL, fl & ~O_NONBLOCK);
  m_fd = fd;
  m_flags = openFlags;
  m_path = fileName;
  return TRUE;
}

void CFile::Close() {
  if (m_fd >= 0) ::close(m_fd);
  m_fd = -1;
  m_flags = 0;
  m_path.Empty();
}

CString CFile::GetFileName() const {
  int slash = m_path.ReverseFind('/');
  return slash < 0 ? m_path : m_path.Mid(slash + 1);
}
