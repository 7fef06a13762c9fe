// The text of a file's failure to open: the platform's message for its error, in the ANSI code page.
#include "framework/core/CFileException.h"

#include <string>

BOOL CFileException::GetErrorMessage(LPSTR lpszError, UINT nMaxError) const {
  if (lpszError == nullptr || nMaxError == 0) return FALSE;
  lpszError[0] = '\0';
  std::string text;
  if (m_lOsError != 0) {
    char* message = nullptr;
    const DWORD n = ::FormatMessageA(
        FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS, nullptr,
        static_cast<DWORD>(m_lOsError), 0, reinterpret_cast<LPSTR>(&message), 0, nullptr);
    if (n != 0 && message != nullptr) text.assign(message, n);
    if (message != nullptr) ::LocalFree(message);
    while (!text.empty() && (text.back() == '\n' || text.back() == '\r' || text.back() == ' ')) text.pop_back();
  }
  if (text.empty()) {
    if (m_cause == badPath) text = "no file name";
    else if (m_cause == invalidFile) text = "not a plain file";
    else if (m_cause != none) text = "cannot be read";
    else return FALSE;
  }
  // Cut whole characters only: a lead byte without its trail would show as a wrong character.
  std::size_t n = 0;
  while (n < text.size()) {
    const std::size_t step = ::IsDBCSLeadByte(static_cast<BYTE>(text[n])) && n + 1 < text.size() ? 2 : 1;
    if (n + step > nMaxError - 1) break;
    n += step;
  }
  text.copy(lpszError, n);
  lpszError[n] = '\0';
  return TRUE;
}
