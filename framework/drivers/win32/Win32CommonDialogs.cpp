// The platform's message box and file-open dialog for the framework's messages and CFileDialog.
#include "framework/drivers/win32/Win32DialogDriver.h"
#include "framework/dlg/CFileDialog.h"

#include <windows.h>
#include <commdlg.h>

#include <string>

namespace fw {

namespace {
// Room for a multiple selection: the directory and every name, each with its NUL.
constexpr DWORD kFileBufferBytes = 64 * 1024;

// Whether the path's last character is a backslash: in code page 932 the second byte of a
// character such as 表 is one, and does not count.
bool EndsWithSeparator(const std::string& path) {
  bool separator = false;
  for (std::size_t i = 0; i < path.size(); ++i) {
    separator = path[i] == '\\' || path[i] == '/';
    if (IsDBCSLeadByte(static_cast<BYTE>(path[i])) && i + 1 < path.size()) ++i;
  }
  return separator;
}
}  // namespace

int Win32DialogDriver::ShowMessageBox(DialogHandle owner, const CString& text, const CString& caption, UINT type) {
  const int pressed = MessageBoxA(OwnerWindow(owner), text, caption, type);
  return pressed != 0 ? pressed : IDCANCEL;
}

bool Win32DialogDriver::GetOpenFileNames(DialogHandle owner, const FileOpenRequest& request, std::vector<CString>* paths) {
  // "name\0pattern\0...\0\0"
  std::string filter;
  for (const FileFilter& f : request.filters) {
    filter.append(f.name.Str()).push_back('\0');
    filter.append(f.pattern.Str()).push_back('\0');
  }
  filter.push_back('\0');

  std::string buffer(kFileBufferBytes, '\0');
  request.initialFile.Str().copy(buffer.data(), kFileBufferBytes - 2);

  OPENFILENAMEA ofn{};
  ofn.lStructSize = sizeof ofn;
  ofn.hwndOwner = OwnerWindow(owner);
  ofn.lpstrFilter = request.filters.empty() ? nullptr : filter.c_str();
  ofn.nFilterIndex = 1;
  ofn.lpstrFile = buffer.data();
  ofn.nMaxFile = kFileBufferBytes;
  // The system asks for no flag but multiple selection, so the read-only box shows (its state
  // is not used). OFN_NOCHANGEDIR: the file list may hold relative paths, which the dialog's
  // refresh opens from the current directory; choosing files elsewhere must not move it.
  ofn.Flags = OFN_EXPLORER | OFN_NOCHANGEDIR;
  if (request.multiSelect) ofn.Flags |= OFN_ALLOWMULTISELECT;
  if (!GetOpenFileNameA(&ofn)) return false;

  // One file: its full path. Several: the directory, then each name, NUL-separated, "\0\0" last.
  const std::size_t offset = ofn.nFileOffset;
  if (!request.multiSelect || offset == 0 || offset > buffer.size() || buffer[offset - 1] != '\0') {
    paths->emplace_back(buffer.c_str());
    return !paths->back().IsEmpty();
  }
  const std::string directory = buffer.c_str();
  const bool endsWithSeparator = EndsWithSeparator(directory);
  for (std::size_t at = offset; at < buffer.size() && buffer[at] != '\0';) {
    const std::string name = buffer.c_str() + at;
    at += name.size() + 1;
    paths->emplace_back(directory + (endsWithSeparator ? "" : "\\") + name);
  }
  return !paths->empty();
}

// Paths are in the ANSI code page already, as the system's text is.
CString PathText(const CString& path) { return path; }

}  // namespace fw
