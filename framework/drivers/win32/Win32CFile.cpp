// A CFile over the platform's calls: opening for reading with its share modes, reading, its length
// and its names.
#include "framework/core/CFile.h"

namespace {

int CauseOf(DWORD osError) {
  switch (osError) {
    case ERROR_FILE_NOT_FOUND: return CFileException::fileNotFound;
    case ERROR_PATH_NOT_FOUND:
    case ERROR_INVALID_NAME:
    case ERROR_BAD_PATHNAME:
    case ERROR_INVALID_DRIVE:
    case ERROR_BAD_NETPATH:
    case ERROR_BAD_NET_NAME:
    case ERROR_FILENAME_EXCED_RANGE:
    case ERROR_DIRECTORY: return CFileException::badPath;
    case ERROR_ACCESS_DENIED: return CFileException::accessDenied;
    case ERROR_SHARING_VIOLATION: return CFileException::sharingViolation;
    case ERROR_LOCK_VIOLATION: return CFileException::lockViolation;
    case ERROR_TOO_MANY_OPEN_FILES: return CFileException::tooManyOpenFiles;
    default: return CFileException::genericException;
  }
}

// The share mode the flags ask for. No share mode, as the framework's default, is exclusive:
// the open fails while another program has the file open.
DWORD ShareModeOf(UINT openFlags) {
  switch (openFlags & 0x70) {
    case CFile::shareDenyWrite: return FILE_SHARE_READ;
    case 0x30: return FILE_SHARE_WRITE;  // deny read
    case CFile::shareDenyNone: return FILE_SHARE_READ | FILE_SHARE_WRITE;
    default: return 0;
  }
}

// The byte after the last path separator ('\\', '/', or the ':' of a drive). A trail byte of a
// double-byte character in the ANSI code page may be 0x5C and is no separator.
int NameStart(const char* path) {
  int start = 0;
  for (int i = 0; path[i] != '\0'; ++i) {
    if (::IsDBCSLeadByte(static_cast<BYTE>(path[i])) && path[i + 1] != '\0') {
      ++i;
      continue;
    }
    if (path[i] == '\\' || path[i] == '/' || path[i] == ':') start = i + 1;
  }
  return start;
}

}  // namespace

CFile::~CFile() { CFile::Close(); }

BOOL CFile::OpenForReading(LPCTSTR fileName, UINT openFlags, int& cause, LONG& osError) {
  HANDLE file = ::CreateFileA(fileName, GENERIC_READ, ShareModeOf(openFlags), nullptr, OPEN_EXISTING,
                              FILE_ATTRIBUTE_NORMAL | FILE_FLAG_SEQUENTIAL_SCAN, nullptr);
  if (file == INVALID_HANDLE_VALUE) {
    const DWORD error = ::GetLastError();
    cause = CauseOf(error);
    // A directory is refused as access denied; it is no file at all.
    const DWORD attributes = error == ERROR_ACCESS_DENIED ? ::GetFileAttributesA(fileName) : INVALID_FILE_ATTRIBUTES;
    if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0)
      cause = CFileException::invalidFile;
    osError = static_cast<LONG>(error);
    return FALSE;
  }
  // Devices (CON, NUL, COM1) and pipes have no end or would block: only files on a disk.
  if (::GetFileType(file) != FILE_TYPE_DISK) {
    ::CloseHandle(file);
    cause = CFileException::invalidFile;
    osError = 0;
    return FALSE;
  }
  m_file = file;
  return TRUE;
}

void CFile::Close() {
  if (m_file != INVALID_HANDLE_VALUE) ::CloseHandle(m_file);
  m_file = INVALID_HANDLE_VALUE;
  m_flags = 0;
  m_path.Empty();
}

UINT CFile::Read(void* buffer, UINT count) {
  if (m_file == INVALID_HANDLE_VALUE || buffer == nullptr || count == 0) return 0;
  DWORD got = 0;
  if (!::ReadFile(m_file, buffer, count, &got, nullptr)) return 0;
  return got;
}

ULONGLONG CFile::GetLength() const {
  LARGE_INTEGER size{};
  if (m_file == INVALID_HANDLE_VALUE || !::GetFileSizeEx(m_file, &size) || size.QuadPart < 0) return 0;
  return static_cast<ULONGLONG>(size.QuadPart);
}

CString CFile::GetFileName() const { return CString(static_cast<LPCTSTR>(m_path) + NameStart(m_path)); }

// Windows names are text in the ANSI code page already.
CString CFile::GetDisplayName() const { return GetFileName(); }
