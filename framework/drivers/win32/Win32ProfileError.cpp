// What a message about a settings file that could not be written names on Windows: the file the
// platform's profile functions use, and the platform's own words for the last error.
#include "framework/core/PrivateProfile.h"

#include <cstring>
#include <string>

namespace fw {

CString ProfileLocation(LPCSTR fileName) {
  const char* name = fileName != nullptr ? fileName : "";
  // A name without a directory lives in the Windows directory.
  if (std::strchr(name, '\\') != nullptr || std::strchr(name, '/') != nullptr || std::strchr(name, ':') != nullptr)
    return CString(name);
  char dir[MAX_PATH + 1] = "";
  const UINT n = ::GetWindowsDirectoryA(dir, sizeof dir);
  if (n == 0 || n >= sizeof dir) return CString(name);
  CString path(dir);
  if (path.GetLength() > 0 && path[path.GetLength() - 1] != '\\') path += '\\';
  return path + name;
}

CString ProfileErrorText() {
  const DWORD error = ::GetLastError();
  char* text = nullptr;
  const DWORD flags = FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS;
  const DWORD n = ::FormatMessageA(flags, nullptr, error, 0, reinterpret_cast<LPSTR>(&text), 0, nullptr);
  std::string reason = n != 0 && text != nullptr ? std::string(text, n) : std::string();
  if (text != nullptr) ::LocalFree(text);
  // The platform's messages are sentences with a line end; the reason is a phrase, as errno's are.
  while (!reason.empty() && std::strchr("\r\n .", reason.back()) != nullptr) reason.pop_back();
  if (reason.empty()) reason = "error " + std::to_string(static_cast<unsigned long>(error));
  return CString(reason.c_str());
}

}  // namespace fw
