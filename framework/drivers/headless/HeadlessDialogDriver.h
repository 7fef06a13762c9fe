// Dialogs in memory for tests: every control keeps its state where a test can read it, the user's
// actions are scripted calls, and message boxes and the file chooser answer from a script while
// recording what they were asked.
#pragma once

#include <deque>
#include <functional>
#include <map>
#include <optional>
#include <vector>

#include "framework/dlg/DialogDriver.h"

namespace fw {

class HeadlessDialogDriver : public DialogDriver {
public:
  struct Control {
    DialogItemKind kind = DialogItemKind::Static;
    CString text;
    int check = 0;
    bool enabled = true;
    bool visible = true;
    std::vector<CString> rows;
    int curSel = -1;
  };

  struct RecordedMessage {
    DialogHandle owner = 0;
    CString text;
    CString caption;
    UINT type = 0;
  };

  // What the user does while a dialog runs modally: called once with the dialog just shown. A
  // dialog the script leaves open ends with -1, so a test notices that it never closed.
  using Script = std::function<void(HeadlessDialogDriver&, DialogHandle)>;
  void SetScript(Script script) { m_script = std::move(script); }

  // --- the user's actions. Actions on a disabled or hidden control do nothing, as on a screen.
  void Click(DialogHandle dialog, int id);  // a check box toggles first
  void Type(DialogHandle dialog, int id, const CString& text);  // replaces an edit's text
  void SelectRow(DialogHandle dialog, int id, int row);  // -1: the user cleared the selection
  // Tab (Shift+Tab with `back`): the focus goes round the usable tab stops, as on the platform.
  void PressTab(DialogHandle dialog, bool back = false);
  void PressEnter(DialogHandle dialog);
  void PressEscape(DialogHandle dialog);
  // Another program destroys the dialog's window (an XDestroyWindow): the dialog is told, and
  // what is done to its controls afterwards changes nothing.
  void DestroyFromOutside(DialogHandle dialog);

  // --- inspection
  const Control& ControlState(DialogHandle dialog, int id) const;
  int FocusedItem(DialogHandle dialog) const;
  bool IsOpen(DialogHandle dialog) const;
  const DialogTemplate* TemplateOf(DialogHandle dialog) const;
  // Every message box shown, oldest first.
  const std::vector<RecordedMessage>& Messages() const { return m_messages; }
  void ClearMessages() { m_messages.clear(); }

  // --- scripted answers: the next file chooser returns these paths (nullopt: the user cancels).
  // With nothing queued the chooser is cancelled.
  void QueueFileChoice(std::optional<std::vector<CString>> paths) { m_fileChoices.push_back(std::move(paths)); }
  const std::vector<FileOpenRequest>& FileRequests() const { return m_fileRequests; }
  // The button a message box returns; IDOK when nothing is queued.
  void QueueMessageAnswer(int answer) { m_messageAnswers.push_back(answer); }
  // Another program destroys the next message box, or the next file chooser, while it is shown.
  void DestroyNextMessageBox() { m_destroyNextMessage = true; }
  void DestroyNextFileChooser() { m_destroyNextChooser = true; }

  // DialogDriver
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
  struct Dialog {
    const DialogTemplate* resource = nullptr;
    DialogEvents* events = nullptr;
    std::map<int, Control> controls;
    int focus = 0;
    bool running = false;
    bool lost = false;  // it, or a window over it, destroyed by another program
    std::optional<int> result;
  };
  Dialog* Find(DialogHandle dialog);
  const Dialog* Find(DialogHandle dialog) const;
  Control* FindControl(DialogHandle dialog, int id);
  bool Usable(DialogHandle dialog, int id);
  DialogHandle ActiveModal() const;
  // The dialog (0: the one running modally) learns it is lost; its controls are no longer touched.
  void TellLost(DialogHandle owner);

  std::map<DialogHandle, Dialog> m_dialogs;
  DialogHandle m_nextHandle = 1;
  std::vector<DialogHandle> m_modalStack;
  Script m_script;
  std::vector<RecordedMessage> m_messages;
  std::deque<int> m_messageAnswers;
  std::deque<std::optional<std::vector<CString>>> m_fileChoices;
  std::vector<FileOpenRequest> m_fileRequests;
  bool m_destroyNextMessage = false;
  bool m_destroyNextChooser = false;
};

}  // namespace fw
