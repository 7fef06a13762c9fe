// Opening a CFile: what the request asks for and how its failure is told, the same on every
// platform. The platform's calls are in winapi/core/CFile.cpp and drivers/win32/Win32CFile.cpp.
#include "framework/core/CFile.h"

BOOL CFile::Open(LPCTSTR fileName, UINT openFlags, CFileException* pError) {
  Close();
  constexpr UINT kWriteModes = 0x0003 | 0x1000;  // modeWrite, modeReadWrite, modeCreate
  int cause = CFileException::none;
  LONG osError = 0;
  if (fileName == nullptr || fileName[0] == '\0') {
    cause = CFileException::badPath;
  } else if ((openFlags & kWriteModes) != 0) {
    cause = CFileException::accessDenied;
  } else if (OpenForReading(fileName, openFlags, cause, osError)) {
    m_flags = openFlags;
    m_path = fileName;
    return TRUE;
  }
  if (pError) {
    pError->m_cause = cause;
    pError->m_lOsError = osError;
    pError->m_strFileName = fileName ? fileName : "";
  }
  return FALSE;
}
