// The text of a file's failure to open.
#include "framework/core/CFileException.h"

#include <cstring>

// Prefers the C library's message for a nonzero m_lOsError and otherwise picks a phrase by
// m_cause; with neither, the buffer is left empty and the result is FALSE.
BOOL CFileException::GetErrorMessage(LPSTR lpszError, UINT nMaxError) const {
  if (lpszError == nullptr || nMaxError == 0) return FALSE;
  lpszError[0] = '\0';
  const char* text = nullptr;
  if (m_lOsError != 0) text = std::strerror(m_lOsError);
  else if (m_cause == badPath) text = "no file name";
  else if (m_cause == invalidFile) text = "not a plain file";
  else if (m_cause != none) text = "cannot be read";
  if (text == nullptr) return FALSE;
  // strncpy adds no terminator when the text fills the count, so the next line sets one.
  std::strncpy(lpszError, text, nMaxError - 1);
  lpszError[nMaxError - 1] = '\0';
  return TRUE;
}
