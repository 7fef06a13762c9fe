// A push button or check box of a dialog.
#pragma once

#include "framework/dlg/CDialogItem.h"

class CButton : public CDialogItem {
public:
  int GetCheck() const;  // BST_UNCHECKED, BST_CHECKED or BST_INDETERMINATE
  void SetCheck(int nCheck);
};
