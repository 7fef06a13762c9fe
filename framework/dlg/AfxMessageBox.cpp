// The framework's message box goes to the application's dialog back end.
#include "framework/dlg/AfxMessageBox.h"

#include "framework/core/CString.h"
#include "framework/dlg/CDialog.h"
#include "framework/dlg/DialogPlatform.h"

namespace {
// The platform titles the framework's messages with the application's name.
constexpr const char* kApplicationName = "Gravnel";
}  // namespace

int AfxMessageBox(LPCTSTR lpszText, UINT nType) {
  fw::DialogDriver* driver = fw::ApplicationDialogDriver();
  if (driver == nullptr) return IDCANCEL;
  return driver->ShowMessageBox(0, CString(lpszText), CString(kApplicationName), nType);
}

namespace fw {

int DialogMessageBox(CDialog* dialog, LPCTSTR lpszText, UINT nType) {
  if (dialog == nullptr || dialog->GetSafeHandle() == 0) return AfxMessageBox(lpszText, nType);
  return dialog->Driver().ShowMessageBox(dialog->GetSafeHandle(), CString(lpszText), CString(kApplicationName), nType);
}

}  // namespace fw
