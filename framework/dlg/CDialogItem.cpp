// Dialog controls reach their back end through the dialog that owns them.
#include "framework/dlg/CDialogItem.h"

#include "framework/dlg/CDialog.h"

// Every call fetches the driver and handle from the dialog and passes them on with the stored id,
// so no control state is cached here. Until Attach has run, changes do nothing and queries give
// FALSE or an empty string. The dialog is not owned and must outlive its use here, and its driver
// is set only once DoModal has started.
void CDialogItem::Attach(CDialog* dialog, int id) {
  m_pDialog = dialog;
  m_nID = id;
}

BOOL CDialogItem::EnableWindow(BOOL bEnable) {
  if (!m_pDialog) return FALSE;
  auto& d = m_pDialog->Driver();
  // Read before the change, because the result reports the old state: enabling a disabled control
  // returns TRUE, a repeat returns FALSE.
  const bool wasDisabled = !d.IsItemEnabled(m_pDialog->GetSafeHandle(), m_nID);
  d.EnableItem(m_pDialog->GetSafeHandle(), m_nID, bEnable != FALSE);
  return wasDisabled ? TRUE : FALSE;
}

BOOL CDialogItem::IsWindowEnabled() const {
  if (!m_pDialog) return FALSE;
  return m_pDialog->Driver().IsItemEnabled(m_pDialog->GetSafeHandle(), m_nID) ? TRUE : FALSE;
}

BOOL CDialogItem::ShowWindow(int nCmdShow) {
  if (!m_pDialog) return FALSE;
  auto& d = m_pDialog->Driver();
  const bool wasVisible = d.IsItemVisible(m_pDialog->GetSafeHandle(), m_nID);
  d.ShowItem(m_pDialog->GetSafeHandle(), m_nID, nCmdShow != SW_HIDE);
  return wasVisible ? TRUE : FALSE;
}

BOOL CDialogItem::IsWindowVisible() const {
  if (!m_pDialog) return FALSE;
  return m_pDialog->Driver().IsItemVisible(m_pDialog->GetSafeHandle(), m_nID) ? TRUE : FALSE;
}

void CDialogItem::SetFocus() {
  if (m_pDialog) m_pDialog->Driver().SetFocus(m_pDialog->GetSafeHandle(), m_nID);
}

void CDialogItem::SetWindowText(LPCTSTR text) {
  if (m_pDialog) m_pDialog->Driver().SetItemText(m_pDialog->GetSafeHandle(), m_nID, CString(text));
}

void CDialogItem::GetWindowText(CString& text) const {
  text = m_pDialog ? m_pDialog->Driver().GetItemText(m_pDialog->GetSafeHandle(), m_nID) : CString();
}
