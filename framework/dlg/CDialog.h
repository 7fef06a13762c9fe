// A modal dialog built from a template: the platform's dialog class. It exchanges its values with
// its controls, dispatches control notifications through its message map, and closes on OK or Cancel.
#pragma once

#include <map>
#include <memory>

#include "framework/core/Types.h"
#include "framework/dlg/CDialogItem.h"
#include "framework/dlg/DialogDriver.h"
#include "framework/dlg/DialogMessageMap.h"
#include "framework/dlg/DialogTemplate.h"
#include "framework/wnd/WindowConstants.h"
#include "framework/wnd/Wnd.h"

class CDataExchange;

// A dialog is not a window of the window system here: its back end builds it. It is a CWnd for
// its message map, which dispatches the controls' notifications.
class CDialog : public CWnd, public fw::DialogEvents {
public:
  explicit CDialog(const fw::DialogTemplate& resource, CWnd* pParentWnd = nullptr);
  ~CDialog() override;
  CDialog(const CDialog&) = delete;
  CDialog& operator=(const CDialog&) = delete;

  // Builds the dialog, runs OnInitDialog, and handles the user's input until EndDialog. IDOK or
  // IDCANCEL as the dialog ended; -1 when it could not be built.
  virtual INT_PTR DoModal();
  void EndDialog(int nResult);

  // TRUE: controls to values, stopping at the first field that fails (its message has been
  // shown and the focus put on it); FALSE: values to controls. Returns whether all went through;
  // FALSE at once when another program has destroyed the dialog (its controls are gone).
  BOOL UpdateData(BOOL bSaveAndValidate = TRUE);

  // The control with this id, or nullptr when the dialog has none. The object lives as long as
  // the dialog is open.
  CDialogItem* GetDlgItem(int nID);

  const fw::DialogTemplate& Template() const { return m_resource; }
  fw::DialogHandle GetSafeHandle() const { return m_hDialog; }
  fw::DialogDriver& Driver() const;

protected:
  virtual BOOL OnInitDialog();
  virtual void OnOK();
  virtual void OnCancel();
  virtual void DoDataExchange(CDataExchange* pDX);

private:
  void OnControlNotify(int id, UINT code) override;
  void OnEnterKey() override;
  void OnWindowLost() override;
  void FocusFirstTabStop();

  const fw::DialogTemplate& m_resource;
  CWnd* m_pParentWnd;
  fw::DialogDriver* m_pDriver = nullptr;
  fw::DialogHandle m_hDialog = 0;
  bool m_bLost = false;
  std::map<int, std::unique_ptr<CDialogItem>> m_tempItems;
};
