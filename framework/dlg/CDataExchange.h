// One run of data exchange between a dialog's controls and its values, and the routines the
// dialog's DoDataExchange calls: control binding, check boxes, unsigned numbers and their ranges.
#pragma once

#include "framework/core/Types.h"

class CDialog;
class CDialogItem;

// Thrown by CDataExchange::Fail after the user has been told; UpdateData catches it.
class CUserException {};

class CDataExchange {
public:
  CDataExchange(CDialog* pDlgWnd, BOOL bSaveAndValidate)
      : m_bSaveAndValidate(bSaveAndValidate), m_pDlgWnd(pDlgWnd) {}

  // The control the next routine works on, so that a failure puts the focus there.
  void PrepareCtrl(int nIDC);
  void PrepareEditCtrl(int nIDC);
  // Ends the exchange: focus to the last prepared control (an edit with its text selected), and
  // the exception that UpdateData turns into FALSE.
  [[noreturn]] void Fail();

  BOOL m_bSaveAndValidate;
  CDialog* m_pDlgWnd;

private:
  int m_idLastControl = 0;
  bool m_bEditLastControl = false;
};

void DDX_Control(CDataExchange* pDX, int nIDC, CDialogItem& rControl);
// Controls to values: the box's state (BST_UNCHECKED 0, BST_CHECKED 1, BST_INDETERMINATE 2).
// Values to controls: that state again; a value outside 0 to 2 clears the box.
void DDX_Check(CDataExchange* pDX, int nIDC, BOOL& value);
// Unsigned decimal: shown with "%u"; read with blanks allowed around the digits and nothing else.
void DDX_Text(CDataExchange* pDX, int nIDC, UINT& value);
// Checks the value just exchanged; only in the direction controls to values.
void DDV_MinMaxUInt(CDataExchange* pDX, UINT value, UINT minVal, UINT maxVal);

namespace fw {
// The reading DDX_Text applies: false for anything but blanks, decimal digits, blanks, or for a
// number beyond 32 bits.
bool ParseUnsignedField(const char* text, UINT* value);
}  // namespace fw
