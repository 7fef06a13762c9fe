// A control of a dialog, as the dialog's code sees it: enabled, shown, focused, its text. The
// back end owns the real control; this object names it by dialog and id.
#pragma once

#include "framework/core/CString.h"
#include "framework/core/Types.h"
#include "framework/wnd/WindowConstants.h"  // SW_HIDE, SW_SHOW

class CDialog;

class CDialogItem {
public:
  CDialogItem() = default;
  virtual ~CDialogItem() = default;
  CDialogItem(const CDialogItem&) = delete;
  CDialogItem& operator=(const CDialogItem&) = delete;

  // Binds this object to control `id` of `dialog` (what DDX_Control does). A second binding to
  // another control is a programming error the platform asserts on; here it simply rebinds.
  void Attach(CDialog* dialog, int id);
  bool IsAttached() const { return m_pDialog != nullptr; }
  int GetDlgCtrlID() const { return m_nID; }

  // Returns whether the control was disabled before, as the platform does.
  BOOL EnableWindow(BOOL bEnable = TRUE);
  BOOL IsWindowEnabled() const;
  // Returns whether the control was visible before.
  BOOL ShowWindow(int nCmdShow);
  BOOL IsWindowVisible() const;
  void SetFocus();
  void SetWindowText(LPCTSTR text);
  void GetWindowText(CString& text) const;

protected:
  CDialog* Dialog() const { return m_pDialog; }

private:
  CDialog* m_pDialog = nullptr;
  int m_nID = 0;
};
