// A CFile over a POSIX system's calls: opening for reading, reading, its length and its names.
#include "framework/core/CFile.h"

#include "framework/winapi/core/Cp932Utf8.h"
#include "framework/core/Utf8.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <string>

namespace {

int CauseOf(int osError) {
  switch (osError) {
    case ENOENT: return CFileException::fileNotFound;
    case ENOTDIR:
    case ENAMETOOLONG:
    case ELOOP: return CFileException::badPath;
    case EACCES:
    case EPERM: return CFileException::accessDenied;
    default: return CFileException::genericException;
  }
}

}  // namespace

CFile::~CFile() { CFile::Close(); }

BOOL CFile::OpenForReading(LPCTSTR fileName, UINT, int& cause, LONG& osError) {
  // O_NONBLOCK keeps a FIFO from blocking the open until a writer comes; such a file is refused
  // below anyway.
  int fd;
  do {
    fd = ::open(fileName, O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
  } while (fd < 0 && errno == EINTR);
  if (fd < 0) {
    osError = errno;
    cause = CauseOf(static_cast<int>(osError));
    return FALSE;
  }
  struct stat st {};
  if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    ::close(fd);
    cause = CFileException::invalidFile;
    osError = S_ISDIR(st.st_mode) ? EISDIR : 0;
    return FALSE;
  }
  int fl = ::fcntl(fd, F_GETFL);
  if (fl >= 0) ::fcntl(fd, F_SETFL, fl & ~O_NONBLOCK);
  m_file = fd;
  return TRUE;
}

void CFile::Close() {
  if (m_file >= 0) ::close(m_file);
  m_file = fw::kNoFile;
  m_flags = 0;
  m_path.Empty();
}

UINT CFile::Read(void* buffer, UINT count) {
  if (m_file < 0 || buffer == nullptr || count == 0) return 0;
  ssize_t got;
  do {
    got = ::read(m_file, buffer, count);
  } while (got < 0 && errno == EINTR);
  return got > 0 ? static_cast<UINT>(got) : 0;
}

ULONGLONG CFile::GetLength() const {
  struct stat st {};
  if (m_file < 0 || ::fstat(m_file, &st) != 0 || st.st_size < 0) return 0;
  return static_cast<ULONGLONG>(st.st_size);
}

CString CFile::GetFileName() const {
  int slash = m_path.ReverseFind('/');
  return slash < 0 ? m_path : m_path.Mid(slash + 1);
}

CString CFile::GetDisplayName() const {
  const CString name = GetFileName();
  const std::string& bytes = name.Str();
  // Anything but UTF-8 with multi-byte characters is kept as it is: ASCII reads the same, and
  // other bytes give no sign of how else to read them.
  if (!fw::IsMultibyteUtf8(bytes)) return name;
  return fw::Utf8ToCp932(bytes.c_str());
}
