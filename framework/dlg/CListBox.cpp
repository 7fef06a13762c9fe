// List-box rows and selection, kept by the back end's control.
#include "framework/dlg/CListBox.h"

#include "framework/dlg/CDialog.h"

// Rows and selection are read from the driver on each call, never mirrored here. An unattached box
// ignores a reset, counts 0 rows, gives empty text and otherwise answers LB_ERR.
void CListBox::ResetContent() {
  if (Dialog()) Dialog()->Driver().ListResetContent(Dialog()->GetSafeHandle(), GetDlgCtrlID());
}

int CListBox::AddString(LPCTSTR text) {
  if (!Dialog()) return LB_ERR;
  return Dialog()->Driver().ListAddString(Dialog()->GetSafeHandle(), GetDlgCtrlID(), CString(text));
}

int CListBox::SetCurSel(int nSelect) {
  if (!Dialog()) return LB_ERR;
  // With three rows, 0 to 2 are valid. Both 3 and -1 clear the selection and return LB_ERR, so
  // that result also follows a deliberate clear.
  const bool valid = nSelect >= 0 && nSelect < GetCount();
  Dialog()->Driver().ListSetCurSel(Dialog()->GetSafeHandle(), GetDlgCtrlID(), valid ? nSelect : -1);
  return valid ? nSelect : LB_ERR;
}

int CListBox::GetCurSel() const {
  if (!Dialog()) return LB_ERR;
  return Dialog()->Driver().ListGetCurSel(Dialog()->GetSafeHandle(), GetDlgCtrlID());
}

int CListBox::GetCount() const {
  if (!Dialog()) return 0;
  return Dialog()->Driver().ListGetCount(Dialog()->GetSafeHandle(), GetDlgCtrlID());
}

void CListBox::GetText(int nIndex, CString& text) const {
  text = Dialog() ? Dialog()->Driver().ListGetText(Dialog()->GetSafeHandle(), GetDlgCtrlID(), nIndex)
                  : CString();
}

LRESULT CListBox::SendMessage(UINT message, WPARAM, LPARAM) {
  // LB_GETCURSEL shares GetCurSel's answer; other messages get LB_ERR without reaching the driver.
  if (message == LB_GETCURSEL) return GetCurSel();
  return LB_ERR;
}
