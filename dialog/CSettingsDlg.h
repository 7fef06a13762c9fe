// The settings dialog: the picture file list and the options, saved to the settings file on OK.
#pragma once

#include "framework/core/CStringArray.h"
#include "framework/dlg/CButton.h"
#include "framework/dlg/CDataExchange.h"
#include "framework/dlg/CDialog.h"
#include "framework/dlg/CEdit.h"
#include "framework/dlg/CListBox.h"
#include "res/resource.h"

// Holds the dialog's state on two levels: the control objects and the plain values beside them,
// with `DoDataExchange` as the framework's hook for moving data between the two. The values,
// `m_files` and `m_nSel` are public, so code outside the class can reach them without going
// through the controls. Unlike the other flags, `m_bMargin` has no check box member here. Margins,
// zoom level and time count are unsigned, so none can hold a negative number.
class CSettingsDlg : public CDialog {
public:
  explicit CSettingsDlg(CWnd* pParent = nullptr);

  enum { IDD = IDD_SETTINGS };

  // Controls
  CEdit m_editTopMargin;
  CEdit m_editRightMargin;
  CEdit m_editLeftMargin;
  CEdit m_editBottomMargin;
  CEdit m_editFixedTimeCount;
  CButton m_chkFixedTime;
  CEdit m_editZoomLevel;
  CButton m_chkZooming;
  CButton m_chkZoomEffect;
  CButton m_chkShrink;
  CButton m_chkRandom;
  CButton m_chkMaximize;
  CButton m_btnUp;
  CButton m_btnPreview;
  CButton m_btnDown;
  CButton m_btnDelete;
  CButton m_btnAdd;
  CListBox m_lstFiles;

  // Values
  BOOL m_bMaximize;
  BOOL m_bRandom;
  BOOL m_bShrink;
  BOOL m_bZoomEffect;
  BOOL m_bZooming;
  UINT m_nZoomLevel;
  UINT m_nFixedTimeCount;
  BOOL m_bFixedTime;
  BOOL m_bMargin;
  UINT m_nBottomMargin;
  UINT m_nLeftMargin;
  UINT m_nRightMargin;
  UINT m_nTopMargin;

  CStringArray m_files;
  int m_nSel;

protected:
  void DoDataExchange(CDataExchange* pDX) override;
  BOOL OnInitDialog() override;
  void OnOK() override;

  void UpdateControls();
  void OnAdd();
  void OnDelete();
  void OnUp();
  void OnDown();
  void OnPreview();
  void OnSelchangeFiles();

  DECLARE_MESSAGE_MAP()
};
