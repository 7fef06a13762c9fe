// Check state of a button, kept by the back end's control.
#include "framework/dlg/CButton.h"

#include "framework/dlg/CDialog.h"

int CButton::GetCheck() const {
  if (!Dialog()) return BST_UNCHECKED;
  return Dialog()->Driver().GetCheck(Dialog()->GetSafeHandle(), GetDlgCtrlID());
}

void CButton::SetCheck(int nCheck) {
  if (Dialog()) Dialog()->Driver().SetCheck(Dialog()->GetSafeHandle(), GetDlgCtrlID(), nCheck);
}
