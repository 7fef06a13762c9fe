// Profile files named without a directory, as the platform's file virtualisation keeps them for
// a program that may not write the Windows directory: the user's own copy under
// %LOCALAPPDATA%\VirtualStore, read first when it exists and written from then on. A manifest
// switches the platform's own virtualisation off (and a 64-bit program never had it), so the
// framework applies the same rule itself; whoever may write the Windows directory keeps its file.
// A message about a write that failed names the file that write went to.
#include "framework/core/PrivateProfile.h"

#include <shlobj.h>

#include <string>

namespace fw {

namespace {

bool HasDirectory(const std::string& name) { return name.find_first_of("\\/:") != std::string::npos; }

bool IsFile(const std::string& path) {
  const DWORD attributes = ::GetFileAttributesA(path.c_str());
  return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) == 0;
}

std::string WindowsDirectory() {
  char dir[MAX_PATH + 1] = "";
  const UINT n = ::GetWindowsDirectoryA(dir, sizeof dir);
  return n == 0 || n >= sizeof dir ? std::string() : std::string(dir, n);
}

std::string WindowsFile(const std::string& name) {
  const std::string dir = WindowsDirectory();
  if (dir.empty()) return std::string();
  return dir + (dir.back() == '\\' ? "" : "\\") + name;
}

// %LOCALAPPDATA%\VirtualStore and the Windows directory without its drive, as the platform names
// the copy of C:\Windows\<name>; empty when the user has no such folder.
std::string StoreFile(const std::string& name) {
  char local[MAX_PATH + 1] = "";
  if (::SHGetFolderPathA(nullptr, CSIDL_LOCAL_APPDATA, nullptr, SHGFP_TYPE_CURRENT, local) != S_OK) return std::string();
  const std::string windows = WindowsDirectory();
  if (local[0] == '\0' || windows.size() < 3 || windows[1] != ':') return std::string();
  std::string dir = local;
  if (dir.back() != '\\') dir += '\\';
  dir += "VirtualStore" + windows.substr(2);
  return dir + (dir.back() == '\\' ? "" : "\\") + name;
}

// Every folder of `path` that is missing; FALSE (with the last error) when one cannot be made.
bool MakeFolders(const std::string& path) {
  for (std::size_t at = path.find('\\', 3); at != std::string::npos; at = path.find('\\', at + 1)) {
    const std::string dir = path.substr(0, at);
    if (!::CreateDirectoryA(dir.c_str(), nullptr) && ::GetLastError() != ERROR_ALREADY_EXISTS) return false;
  }
  return true;
}

// What the Windows directory says when the user may not write there: denied to a standard user,
// or a folder that is read-only for everyone.
bool IsRefusal(DWORD error) { return error == ERROR_ACCESS_DENIED || error == ERROR_WRITE_PROTECT; }

// The file the last write of a name without a directory went to, for a message about it.
struct LastWrite {
  std::string name, file;
};
LastWrite& Last() {
  static LastWrite last;
  return last;
}

BOOL Write(const std::string& name, LPCSTR section, LPCSTR key, LPCSTR value, const std::string& file) {
  Last() = {name, file == name ? WindowsFile(name) : file};
  return ::WritePrivateProfileStringA(section, key, value, file.c_str());
}

}  // namespace

CString ProfileLocation(LPCSTR fileName) {
  const std::string name = fileName != nullptr ? fileName : "";
  if (HasDirectory(name)) return CString(name.c_str());
  if (Last().name == name && !Last().file.empty()) return CString(Last().file.c_str());
  const std::string store = StoreFile(name);
  const std::string file = !store.empty() && IsFile(store) ? store : WindowsFile(name);
  return CString((file.empty() ? name : file).c_str());
}

DWORD GetPrivateProfileStringA(LPCSTR section, LPCSTR key, LPCSTR defaultValue, LPSTR buffer, DWORD size,
                               ProfileName fileName) {
  const std::string name = fileName.name != nullptr ? fileName.name : "";
  const std::string store = HasDirectory(name) ? std::string() : StoreFile(name);
  const std::string& file = !store.empty() && IsFile(store) ? store : name;
  return ::GetPrivateProfileStringA(section, key, defaultValue, buffer, size, file.c_str());
}

BOOL WritePrivateProfileStringA(LPCSTR section, LPCSTR key, LPCSTR value, ProfileName fileName) {
  const std::string name = fileName.name != nullptr ? fileName.name : "";
  const std::string store = HasDirectory(name) ? std::string() : StoreFile(name);
  if (section == nullptr && key == nullptr && value == nullptr) {
    // The flush of the platform's cached file, for whichever of the two was written.
    if (!store.empty() && IsFile(store)) ::WritePrivateProfileStringA(nullptr, nullptr, nullptr, store.c_str());
    return ::WritePrivateProfileStringA(nullptr, nullptr, nullptr, name.c_str());
  }
  if (store.empty()) return Write(name, section, key, value, name);
  if (IsFile(store)) return Write(name, section, key, value, store);

  if (Write(name, section, key, value, name)) return TRUE;
  const DWORD refused = ::GetLastError();
  if (!IsRefusal(refused)) return FALSE;
  // The copy starts as the Windows directory's file, so that what the write leaves alone stays.
  Last().file = store;
  if (!MakeFolders(store)) return FALSE;
  const std::string original = WindowsFile(name);
  if (!original.empty() && IsFile(original) && !::CopyFileA(original.c_str(), store.c_str(), TRUE)) return FALSE;
  if (Write(name, section, key, value, store)) return TRUE;
  // Nothing of a copy that could not take the write is left to be read in place of the original.
  const DWORD error = ::GetLastError();
  ::DeleteFileA(store.c_str());
  ::SetLastError(error);
  return FALSE;
}

}  // namespace fw
