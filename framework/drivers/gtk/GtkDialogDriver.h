// Dialogs on GTK 3: a window per dialog template, its controls placed at the template's dialog
// units converted with the dialog font's base units, a nested main loop while it runs modally,
// GTK's message dialogs and file chooser.
#pragma once

#include <map>
#include <memory>
#include <vector>

#include "framework/dlg/DialogDriver.h"

// GTK's types by name only: <gtk/gtk.h> defines TRUE and FALSE as macros, which must not meet the
// framework's constants, so only the driver's own .cpp files include it, last.
typedef struct _GtkWidget GtkWidget;
typedef struct _GtkWindow GtkWindow;
typedef struct _GMainLoop GMainLoop;

namespace fw {

// Once GTK runs on X11: the X errors of requests on windows another client destroyed no longer end
// the process (their dialog learns of the loss and ends as Cancel).
void LetForeignDestroyErrorsPass();

class GtkDialogDriver : public DialogDriver {
public:
  GtkDialogDriver() = default;
  ~GtkDialogDriver() override;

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

  // A notification GTK's signal could not deliver at once; nothing if the dialog has closed since.
  void DeliverNotify(DialogHandle dialog, int id, UINT code);
  // How a message box or the file chooser over a dialog went.
  struct CommonRun {
    bool destroyedOutside = false;
    bool gone = false;  // GTK destroyed it already (from outside, or with its dialog)
  };
  struct Dialog;
  // Another program destroyed the dialog's window (GTK then destroys its widgets), or a message
  // box or chooser over it: the dialog is told, and its controls are no longer touched.
  void LoseDialog(Dialog& dialog, bool windowDestroyed);

  struct Control {
    Dialog* dialog = nullptr;
    int id = 0;
    DialogItemKind kind = DialogItemKind::Static;
    GtkWidget* widget = nullptr;  // what is placed, enabled and shown
    GtkWidget* inner = nullptr;   // what holds the state: the entry, the button, the list's GtkListBox
    // A list box's rows in order. ResetContent followed by AddString reuses the rows that are
    // there, so a refresh keeps the row that has the keyboard focus; rows past the rebuilt count
    // go when the list is next looked at.
    std::vector<CString> rows;
    std::size_t rebuilt = 0;
    bool rebuilding = false;
    int selected = -1;  // the row the framework or the user selected last
  };
  struct Dialog {
    GtkDialogDriver* driver = nullptr;
    DialogHandle handle = 0;
    const DialogTemplate* resource = nullptr;
    DialogEvents* events = nullptr;
    GtkWidget* window = nullptr;  // null once another program has destroyed it
    std::map<int, std::unique_ptr<Control>> controls;
    GMainLoop* loop = nullptr;
    int result = -1;
    bool ended = false;  // EndModal came, perhaps before RunModal
    bool lost = false;   // it, or a window over it, destroyed by another program
    int quiet = 0;  // while the framework itself changes a control, GTK's signals are not the user's
  };

private:
  bool EnsureGtk();
  Dialog* Find(DialogHandle dialog);
  Control* FindControl(DialogHandle dialog, int id);
  DialogHandle OwnerHandle(DialogHandle owner) const;
  GtkWindow* OwnerWindow(DialogHandle owner);
  bool OwnerLost(DialogHandle owner);
  // Runs a message box or the file chooser (its response), noting whether another program
  // destroyed it meanwhile; then lets it go, and tells the owner, whose message box or chooser
  // was destroyed, that it is lost too.
  int RunCommonDialog(GtkWidget* window, CommonRun* run);
  void EndCommonDialog(GtkWidget* window, DialogHandle owner, const CommonRun& run);
  void FinishRebuild(Control& list);

  // Building (GtkDialogBuild.cpp)
  void BuildControls(Dialog& dialog, GtkWidget* fixed, int baseX, int baseY);

  bool m_gtkTried = false;
  bool m_gtkReady = false;
  std::map<DialogHandle, std::unique_ptr<Dialog>> m_dialogs;
  std::vector<DialogHandle> m_modal;  // running modally, innermost last
  DialogHandle m_next = 1;
};

}  // namespace fw
