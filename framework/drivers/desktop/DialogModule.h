// The dialog back end as a module of its own, loaded when the first dialog is built: the show
// never maps the dialog toolkit's libraries, which cost it memory and start-up time.
#pragma once

#include <memory>
#include <string>

#include "framework/dlg/DialogDriver.h"

namespace fw {

// The module's file name, and the one function it exports: a new driver, owned by the caller.
inline constexpr const char* kDialogModuleName = "gravnel-gtk.so";
inline constexpr const char* kDialogModuleEntry = "gravnel_create_dialog_driver";

class DialogModule : public DialogDriver {
public:
  DialogModule() = default;
  ~DialogModule() override;
  DialogModule(const DialogModule&) = delete;
  DialogModule& operator=(const DialogModule&) = delete;

  // Where the module is looked for: beside the program (a build tree), then where the install
  // puts it relative to the program.
  static std::string Path();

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

private:
  // The loaded driver; null when the module cannot be had (said once on standard error).
  DialogDriver* Loaded();
  void* m_handle = nullptr;
  std::unique_ptr<DialogDriver> m_driver;
  bool m_tried = false;
};

}  // namespace fw
