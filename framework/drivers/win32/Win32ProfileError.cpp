// What a message about a settings file that could not be written says on Windows of the reason:
// the platform's own words for the last error (the file it names is the profile store's,
// Win32ProfileStore.cpp).
#include "framework/core/PrivateProfile.h"

#include <cstring>
#include <string>

namespace fw {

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
