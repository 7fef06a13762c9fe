// The portable half of a modal dialog: its life, its data exchange and its dispatch.
#include "framework/dlg/CDialog.h"

#include "framework/dlg/CDataExchange.h"
#include "framework/dlg/DialogPlatform.h"

CDialog::CDialog(const fw::DialogTemplate& resource, CWnd* pParentWnd)
    : m_resource(resource), m_pParentWnd(pParentWnd) {}

CDialog::~CDialog() {
  if (m_hDialog != 0) m_pDriver->DestroyDialog(m_hDialog);
}

fw::DialogDriver& CDialog::Driver() const { return *m_pDriver; }

INT_PTR CDialog::DoModal() {
  m_pDriver = fw::ApplicationDialogDriver();
  if (m_pDriver == nullptr) return -1;
  // The parent is a window of the window system, not a dialog; a dialog without a dialog owner
  // is placed centred on the screen, which is what the system's unplaced template asks for.
  (void)m_pParentWnd;
  m_bLost = false;
  m_hDialog = m_pDriver->BuildDialog(m_resource, 0, this);
  if (m_hDialog == 0) return -1;
  if (OnInitDialog()) FocusFirstTabStop();
  const int result = m_pDriver->RunModal(m_hDialog);
  m_tempItems.clear();
  m_pDriver->DestroyDialog(m_hDialog);
  m_hDialog = 0;
  return result;
}

void CDialog::EndDialog(int nResult) {
  if (m_hDialog != 0) m_pDriver->EndModal(m_hDialog, nResult);
}

BOOL CDialog::UpdateData(BOOL bSaveAndValidate) {
  if (m_bLost) return FALSE;
  CDataExchange dx(this, bSaveAndValidate);
  try {
    DoDataExchange(&dx);
  } catch (const CUserException&) {
    return FALSE;
  }
  return TRUE;
}

CDialogItem* CDialog::GetDlgItem(int nID) {
  if (m_hDialog == 0 || m_resource.FindItem(nID) == nullptr) return nullptr;
  auto& item = m_tempItems[nID];
  if (!item) {
    item = std::make_unique<CDialogItem>();
    item->Attach(this, nID);
  }
  return item.get();
}

BOOL CDialog::OnInitDialog() {
  // Values to controls, as the platform's default initialisation does.
  UpdateData(FALSE);
  return TRUE;
}

void CDialog::OnOK() {
  if (!UpdateData(TRUE)) return;
  EndDialog(IDOK);
}

void CDialog::OnCancel() { EndDialog(IDCANCEL); }

void CDialog::DoDataExchange(CDataExchange*) {}

void CDialog::OnControlNotify(int id, UINT code) {
  LRESULT result = 0;
  if (OnWndMsg(fw::ControlNotifyMessage(id, code), 0, 0, &result)) return;
  if (code != BN_CLICKED) return;
  if (id == IDOK) OnOK();
  else if (id == IDCANCEL) OnCancel();
}

void CDialog::OnEnterKey() {
  const int id = m_resource.DefaultButtonId();
  // A disabled or hidden default button cannot be pressed by Enter either; a dialog without
  // the button still gets the click, as Enter gives IDOK on the platform.
  if (m_resource.FindItem(id) != nullptr &&
      (!m_pDriver->IsItemEnabled(m_hDialog, id) || !m_pDriver->IsItemVisible(m_hDialog, id)))
    return;
  OnControlNotify(id, BN_CLICKED);
}

// A dialog whose window is gone ends as Cancel ends it, whatever the dialog's own OnCancel would
// do: nothing is saved, and nothing is left waiting for input that cannot come.
void CDialog::OnWindowLost() {
  m_bLost = true;
  EndDialog(IDCANCEL);
}

void CDialog::FocusFirstTabStop() {
  for (const fw::DialogItemTemplate& item : m_resource.items) {
    if ((item.style & fw::item_style::kTabStop) == 0) continue;
    if (!m_pDriver->IsItemEnabled(m_hDialog, item.id) || !m_pDriver->IsItemVisible(m_hDialog, item.id))
      continue;
    m_pDriver->SetFocus(m_hDialog, item.id);
    return;
  }
}
