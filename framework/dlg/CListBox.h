// A list box of a dialog: rows of text in the order added, at most one selected.
#pragma once

#include "framework/dlg/CDialogItem.h"

class CListBox : public CDialogItem {
public:
  void ResetContent();
  int AddString(LPCTSTR text);  // the new row's index
  // -1 clears the selection; returns LB_ERR then, or for a row that does not exist.
  int SetCurSel(int nSelect);
  int GetCurSel() const;  // LB_ERR (-1) when nothing is selected
  int GetCount() const;
  void GetText(int nIndex, CString& text) const;
  // The messages the system sends a list box by number (LB_GETCURSEL).
  LRESULT SendMessage(UINT message, WPARAM wParam = 0, LPARAM lParam = 0);
};
