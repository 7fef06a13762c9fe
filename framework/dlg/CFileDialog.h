// The platform's file-open dialog: a filter list in the "name|pattern|...||" form, and with
// OFN_ALLOWMULTISELECT several paths, returned in the order the chooser gave them.
#pragma once

#include <cstdint>
#include <vector>

#include "framework/core/CString.h"
#include "framework/core/Types.h"
#include "framework/dlg/DialogDriver.h"
#include "framework/wnd/WindowConstants.h"

class CWnd;

// A place in a list that GetNext... advances; 0 is past the end.
using POSITION = std::intptr_t;

class CFileDialog {
public:
  CFileDialog(BOOL bOpenFileDialog, LPCTSTR lpszDefExt = nullptr, LPCTSTR lpszFileName = nullptr,
              DWORD dwFlags = OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT, LPCTSTR lpszFilter = nullptr,
              CWnd* pParentWnd = nullptr);

  // IDOK with the chosen paths, IDCANCEL when the user cancelled.
  int DoModal();

  POSITION GetStartPosition() const;
  CString GetNextPathName(POSITION& pos) const;
  CString GetPathName() const;  // the first path

  // Longest total of path bytes (each with its separator) one multiple selection may return;
  // a bigger selection is handled like Cancel, as the platform does when its buffer is too small.
  static constexpr int kMultiSelectBufferBytes = 32768;

private:
  fw::FileOpenRequest m_request;
  std::vector<CString> m_paths;
};

namespace fw {
// "Text Files (*.txt)|*.txt|All Files (*.*)|*.*||" -> two filters. A name without a pattern
// ends the list.
std::vector<FileFilter> ParseFileFilter(const char* filter);

// A path as a message shows it to the user: file names are UTF-8 on this platform and the
// system's text is code page 932; Windows names are ANSI text already.
CString PathText(const CString& path);
}  // namespace fw
