// Dialogs on Win32: the dialog resource of the template's id in the program's own module, created
// modeless and run modally by the driver's own loop; controls through their messages; the
// platform's message box and file-open dialog.
#pragma once

#include <initializer_list>
#include <map>
#include <memory>
#include <vector>

#include "framework/dlg/DialogDriver.h"

namespace fw {

class Win32DialogDriver final : public DialogDriver {
public:
  Win32DialogDriver();
  ~Win32DialogDriver() override;
  Win32DialogDriver(const Win32DialogDriver&) = delete;
  Win32DialogDriver& operator=(const Win32DialogDriver&) = delete;

  DialogHandle BuildDialog(const DialogTemplate& resource, DialogHandle owner, DialogEvents* events) override;
  int RunModal(DialogHandle dialog) override;
  void EndModal(DialogHandle dialog, int result) override;
  void DestroyDialog(DialogHandle dialog) override;
  void SetItemText(DialogHandle dialog, int id, const CString& text) override;
  CString GetItemText(DialogHandle dialog, int id) override;
  void SetCheck(DialogHandle dialog, int id, int state) override;
  int GetCheck(DialogHandle dialog, int id) override;
  void EnableItem(DialogHandle dialog, int id, bool enable) override;
  bool IsItemEnabled(DialogHandle dialog, int id) override;
  void ShowItem(DialogHandle dialog, int id, bool show) override;
  bool IsItemVisible(DialogHandle dialog, int id) override;
  void SetFocus(DialogHandle dialog, int id) override;
  void ListResetContent(DialogHandle dialog, int id) override;
  int ListAddString(DialogHandle dialog, int id, const CString& text) override;
  void ListSetCurSel(DialogHandle dialog, int id, int row) override;
  int ListGetCurSel(DialogHandle dialog, int id) override;
  int ListGetCount(DialogHandle dialog, int id) override;
  CString ListGetText(DialogHandle dialog, int id, int row) override;
  int ShowMessageBox(DialogHandle owner, const CString& text, const CString& caption, UINT type) override;
  bool GetOpenFileNames(DialogHandle owner, const FileOpenRequest& request, std::vector<CString>* paths) override;

  // What the dialog procedure finds through the dialog window (Win32DialogDriver.cpp).
  struct Dialog {
    const DialogTemplate* resource = nullptr;
    DialogEvents* events = nullptr;
    HWND window{};
    int focusId = kNoItemId;  // the control the framework last gave the focus
    int result = -1;
    bool running = false;  // in RunModal: the user's input is delivered
    bool ended = false;    // EndModal came, perhaps before RunModal
  };

private:
  Dialog* Find(DialogHandle dialog);
  // The control `id` of one of the kinds given (none: any kind); nullptr when there is none.
  HWND Control(DialogHandle dialog, int id, std::initializer_list<DialogItemKind> kinds = {});
  HWND OwnerWindow(DialogHandle owner);
  void ApplyFocus(Dialog& dialog);

  std::map<DialogHandle, std::unique_ptr<Dialog>> m_dialogs;
  std::vector<DialogHandle> m_modal;  // running modally, innermost last
};

}  // namespace fw
