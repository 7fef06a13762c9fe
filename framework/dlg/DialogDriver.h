// What the portable dialog code needs from a dialog system: modal dialogs built from a template,
// their controls' state, message boxes and the file-open chooser. One implementation per back end
// (GTK, headless); conversions, validation and every rule the system relies on stay portable.
#pragma once

#include <cstdint>
#include <vector>

#include "framework/core/CString.h"
#include "framework/core/Types.h"
#include "framework/dlg/DialogTemplate.h"

namespace fw {

// One dialog made by a driver; 0 is none.
using DialogHandle = std::uintptr_t;

// What a back end reports to the dialog it built, while the dialog runs modally.
class DialogEvents {
public:
  virtual ~DialogEvents() = default;
  // A control's notification (BN_CLICKED, LBN_SELCHANGE). Escape arrives as a click of IDCANCEL,
  // whether or not the dialog has such a button.
  virtual void OnControlNotify(int id, UINT code) = 0;
  // Enter, away from a push button that takes it itself; the dialog presses its default button.
  virtual void OnEnterKey() = 0;
  // Another program destroyed the dialog's window, or a message box or file chooser over it: the
  // dialog cannot go on. From then on the back end ignores what is done to its controls.
  virtual void OnWindowLost() = 0;
};

struct FileFilter {
  CString name;     // "Text Files (*.txt)"
  CString pattern;  // "*.txt"; several patterns are separated by ';'
};

struct FileOpenRequest {
  std::vector<FileFilter> filters;  // in the order shown, the first selected
  bool multiSelect = false;
  CString initialFile;
};

class DialogDriver {
public:
  virtual ~DialogDriver() = default;

  // Builds the dialog and its controls from the template, not yet shown. `owner` is the dialog it
  // is modal to (0: none, placed centred on the screen). 0 when it cannot be built.
  virtual DialogHandle BuildDialog(const DialogTemplate& resource, DialogHandle owner,
                                    DialogEvents* events) = 0;
  // Shows the dialog and handles the user's input until EndModal is called for it, then hides it.
  // Returns the result given to EndModal.
  virtual int RunModal(DialogHandle dialog) = 0;
  virtual void EndModal(DialogHandle dialog, int result) = 0;
  virtual void DestroyDialog(DialogHandle dialog) = 0;

  // --- controls, by id. An id the dialog does not have is ignored (reads give empty/0).
  virtual void SetItemText(DialogHandle dialog, int id, const CString& text) = 0;
  virtual CString GetItemText(DialogHandle dialog, int id) = 0;
  virtual void SetCheck(DialogHandle dialog, int id, int state) = 0;  // BST_*
  virtual int GetCheck(DialogHandle dialog, int id) = 0;
  virtual void EnableItem(DialogHandle dialog, int id, bool enable) = 0;
  virtual bool IsItemEnabled(DialogHandle dialog, int id) = 0;
  virtual void ShowItem(DialogHandle dialog, int id, bool show) = 0;
  virtual bool IsItemVisible(DialogHandle dialog, int id) = 0;
  // Focus to a control; an edit gets its whole text selected, so typing replaces it.
  virtual void SetFocus(DialogHandle dialog, int id) = 0;

  // --- list boxes (rows in the order added; -1 is no selection)
  virtual void ListResetContent(DialogHandle dialog, int id) = 0;
  virtual int ListAddString(DialogHandle dialog, int id, const CString& text) = 0;  // the row's index
  virtual void ListSetCurSel(DialogHandle dialog, int id, int row) = 0;
  virtual int ListGetCurSel(DialogHandle dialog, int id) = 0;
  virtual int ListGetCount(DialogHandle dialog, int id) = 0;
  virtual CString ListGetText(DialogHandle dialog, int id, int row) = 0;

  // --- common dialogs, modal to `owner` (0: the dialog running modally now, if any). One that
  // another program destroys tells its owner (OnWindowLost) and ends as cancelled.
  // Returns the button pressed (IDOK for a plain message; IDCANCEL when it was destroyed).
  virtual int ShowMessageBox(DialogHandle owner, const CString& text, const CString& caption, UINT type) = 0;
  // The chosen paths, in the chooser's order, as the file system spells them (bytes unchanged).
  // False when the user cancels.
  virtual bool GetOpenFileNames(DialogHandle owner, const FileOpenRequest& request,
                                std::vector<CString>* paths) = 0;
};

}  // namespace fw
