// Data exchange routines: conversions and range checks written once, so a value reads and fails
// the same way with every back end.
#include "framework/dlg/CDataExchange.h"

#include "framework/dlg/AfxMessageBox.h"
#include "framework/dlg/CDialog.h"

namespace {
// The framework's two validation messages.
constexpr const char* kNotUnsignedMessage = "Please enter a whole number (digits 0 to 9 only).";
constexpr const char* kRangeMessageFormat = "Please enter a whole number from %u to %u.";

bool IsBlank(char c) { return c == ' ' || c == '\t'; }
}  // namespace

void CDataExchange::PrepareCtrl(int nIDC) {
  m_idLastControl = nIDC;
  m_bEditLastControl = false;
}

void CDataExchange::PrepareEditCtrl(int nIDC) {
  m_idLastControl = nIDC;
  m_bEditLastControl = true;
}

void CDataExchange::Fail() {
  // The user must land on the field to correct; the back end selects an edit's whole text
  // when it takes the focus, so typing replaces the bad value.
  if (m_idLastControl != 0) m_pDlgWnd->Driver().SetFocus(m_pDlgWnd->GetSafeHandle(), m_idLastControl);
  throw CUserException();
}

void DDX_Control(CDataExchange* pDX, int nIDC, CDialogItem& rControl) {
  if (!rControl.IsAttached()) rControl.Attach(pDX->m_pDlgWnd, nIDC);
}

void DDX_Check(CDataExchange* pDX, int nIDC, BOOL& value) {
  pDX->PrepareCtrl(nIDC);
  fw::DialogDriver& d = pDX->m_pDlgWnd->Driver();
  const fw::DialogHandle h = pDX->m_pDlgWnd->GetSafeHandle();
  // The value is the box's state itself, as the platform's exchange stores it: a box that reports
  // the indeterminate state gives 2, which counts as true wherever the value is used as a BOOL.
  if (pDX->m_bSaveAndValidate)
    value = d.GetCheck(h, nIDC);
  else
    d.SetCheck(h, nIDC, value >= BST_UNCHECKED && value <= BST_INDETERMINATE ? value : BST_UNCHECKED);
}

void DDX_Text(CDataExchange* pDX, int nIDC, UINT& value) {
  pDX->PrepareEditCtrl(nIDC);
  fw::DialogDriver& d = pDX->m_pDlgWnd->Driver();
  const fw::DialogHandle h = pDX->m_pDlgWnd->GetSafeHandle();
  if (pDX->m_bSaveAndValidate) {
    UINT parsed = 0;
    if (!fw::ParseUnsignedField(d.GetItemText(h, nIDC), &parsed)) {
      fw::DialogMessageBox(pDX->m_pDlgWnd, kNotUnsignedMessage, MB_ICONEXCLAMATION);
      pDX->Fail();
    }
    value = parsed;
  } else {
    CString text;
    text.Format("%u", value);
    d.SetItemText(h, nIDC, text);
  }
}

void DDV_MinMaxUInt(CDataExchange* pDX, UINT value, UINT minVal, UINT maxVal) {
  if (!pDX->m_bSaveAndValidate) return;
  if (value >= minVal && value <= maxVal) return;
  CString message;
  message.Format(kRangeMessageFormat, minVal, maxVal);
  fw::DialogMessageBox(pDX->m_pDlgWnd, message, MB_ICONEXCLAMATION);
  pDX->Fail();
}

namespace fw {

bool ParseUnsignedField(const char* text, UINT* value) {
  const char* p = text;
  while (IsBlank(*p)) ++p;
  if (*p < '0' || *p > '9') return false;
  std::uint64_t n = 0;
  for (; *p >= '0' && *p <= '9'; ++p) {
    n = n * 10 + static_cast<unsigned>(*p - '0');
    if (n > 0xFFFFFFFFull) return false;
  }
  while (IsBlank(*p)) ++p;
  if (*p != '\0') return false;
  *value = static_cast<UINT>(n);
  return true;
}

}  // namespace fw
