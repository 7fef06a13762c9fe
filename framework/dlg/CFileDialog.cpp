// The file-open dialog's portable half: the filter string, the flags and the returned paths.
#include "framework/dlg/CFileDialog.h"

#include "framework/dlg/DialogPlatform.h"

// Flags and filter text become a request here, which DoModal hands to the application's driver.
// Paths are stored only when the whole selection is accepted, so the getters give nothing before a
// successful run. Callers walk the result from GetStartPosition through GetNextPathName until the
// position is 0.
CFileDialog::CFileDialog(BOOL bOpenFileDialog, LPCTSTR, LPCTSTR lpszFileName, DWORD dwFlags,
                         LPCTSTR lpszFilter, CWnd*) {
  // Only the open form exists here: the system never asks where to save.
  (void)bOpenFileDialog;
  m_request.multiSelect = (dwFlags & OFN_ALLOWMULTISELECT) != 0;
  if (lpszFileName) m_request.initialFile = lpszFileName;
  if (lpszFilter) m_request.filters = fw::ParseFileFilter(lpszFilter);
}

int CFileDialog::DoModal() {
  // Cleared first so that a cancelled second run does not leave the earlier paths readable.
  m_paths.clear();
  fw::DialogDriver* driver = fw::ApplicationDialogDriver();
  if (driver == nullptr) return IDCANCEL;
  std::vector<CString> paths;
  if (!driver->GetOpenFileNames(0, m_request, &paths) || paths.empty()) return IDCANCEL;
  if (!m_request.multiSelect) paths.resize(1);
  long total = 0;
  for (const CString& p : paths) total += p.GetLength() + 1;
  // Each path counts one separator and the list one more byte: paths of 10 and 20 bytes need 11 +
  // 21 + 1 = 33.
  if (total + 1 > kMultiSelectBufferBytes) return IDCANCEL;
  m_paths = std::move(paths);
  return IDOK;
}

POSITION CFileDialog::GetStartPosition() const { return m_paths.empty() ? 0 : 1; }

CString CFileDialog::GetNextPathName(POSITION& pos) const {
  // Positions are index plus one, leaving 0 for the end: two paths give 1, 2, then 0.
  if (pos <= 0 || pos > static_cast<POSITION>(m_paths.size())) {
    pos = 0;
    return CString();
  }
  CString path = m_paths[static_cast<std::size_t>(pos - 1)];
  pos = pos < static_cast<POSITION>(m_paths.size()) ? pos + 1 : 0;
  return path;
}

CString CFileDialog::GetPathName() const { return m_paths.empty() ? CString() : m_paths.front(); }

namespace fw {

std::vector<FileFilter> ParseFileFilter(const char* filter) {
  std::vector<FileFilter> out;
  std::string_view rest(filter);
  auto next = [&rest](std::string_view* part) {
    const std::size_t bar = rest.find('|');
    if (bar == std::string_view::npos) return false;
    *part = rest.substr(0, bar);
    rest.remove_prefix(bar + 1);
    return true;
  };
  std::string_view name, pattern;
  // "A|*.a||" yields one filter, then the empty name stops the loop. Text with no bar after it is
  // dropped.
  while (next(&name) && !name.empty() && next(&pattern))
    out.push_back(FileFilter{CString(name), CString(pattern)});
  return out;
}

}  // namespace fw
