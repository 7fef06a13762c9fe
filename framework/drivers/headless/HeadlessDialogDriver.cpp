// The in-memory dialog back end.
#include "framework/drivers/headless/HeadlessDialogDriver.h"

#include <stdexcept>

#include "framework/wnd/WindowConstants.h"

namespace fw {

// Each dialog is a record in a map keyed by handle, with no window behind it. BuildDialog fills
// the record from a template, and RunModal marks it running and calls the script once; the
// script's clicks and keys change control state and call the dialog's events synchronously.
// EndModal only stores a result, which RunModal returns once the script is back. The template and
// the events object are kept as plain pointers, so both must outlive the dialog. Control access
// goes through FindControl, which finds nothing in a lost dialog, so late calls there have no
// effect.
DialogHandle HeadlessDialogDriver::BuildDialog(const DialogTemplate& resource, DialogHandle,
                                                DialogEvents* events) {
  Dialog dialog;
  dialog.resource = &resource;
  dialog.events = events;
  for (const DialogItemTemplate& item : resource.items) {
    // Without an id an item could not be looked up, so it gets no control record.
    if (item.id == kNoItemId) continue;
    Control c;
    c.kind = item.kind;
    // Edits and list boxes start empty, whatever text the template carries for them.
    c.text = item.kind == DialogItemKind::Edit || item.kind == DialogItemKind::ListBox ? CString() : CString(item.text);
    c.visible = (item.style & item_style::kHidden) == 0;
    // Items sharing an id share one record, and the last one in the template wins.
    dialog.controls[item.id] = c;
  }
  // Handles count up from 1, which leaves 0 free to mean "no dialog" or, for owners, the one
  // running modally.
  const DialogHandle handle = m_nextHandle++;
  m_dialogs[handle] = std::move(dialog);
  return handle;
}

int HeadlessDialogDriver::RunModal(DialogHandle handle) {
  Dialog* dialog = Find(handle);
  if (!dialog) return -1;
  // Ended while it was being set up (its message box was destroyed): it never shows.
  if (dialog->result) return *dialog->result;
  // Must be set before the script runs, because user actions on a dialog that is not running are
  // ignored.
  dialog->running = true;
  // A stack, because an event handler may run a second dialog inside the first; the last entry is
  // the one on top.
  m_modalStack.push_back(handle);
  if (m_script) m_script(*this, handle);
  m_modalStack.pop_back();
  // Looked up again because the script may have destroyed the dialog, which would leave the
  // earlier pointer dangling.
  dialog = Find(handle);
  if (!dialog) return -1;
  dialog->running = false;
  return dialog->result.value_or(-1);
}

// Does not unwind the script: it runs on, but its further actions on this dialog do nothing since
// it no longer counts as running. Called before RunModal, the stored result makes RunModal return
// at once. A second call overwrites the first result.
void HeadlessDialogDriver::EndModal(DialogHandle handle, int result) {
  if (Dialog* dialog = Find(handle)) {
    dialog->result = result;
    dialog->running = false;
  }
}

void HeadlessDialogDriver::DestroyDialog(DialogHandle handle) { m_dialogs.erase(handle); }

HeadlessDialogDriver::Dialog* HeadlessDialogDriver::Find(DialogHandle handle) {
  auto it = m_dialogs.find(handle);
  return it == m_dialogs.end() ? nullptr : &it->second;
}

const HeadlessDialogDriver::Dialog* HeadlessDialogDriver::Find(DialogHandle handle) const {
  auto it = m_dialogs.find(handle);
  return it == m_dialogs.end() ? nullptr : &it->second;
}

// A lost dialog answers as if it had no controls, so setters do nothing and getters return their
// defaults.
HeadlessDialogDriver::Control* HeadlessDialogDriver::FindControl(DialogHandle handle, int id) {
  Dialog* dialog = Find(handle);
  if (!dialog || dialog->lost) return nullptr;
  auto it = dialog->controls.find(id);
  return it == dialog->controls.end() ? nullptr : &it->second;
}

// True only for an enabled, visible control of a running dialog. Callers that pass this test may
// use Find and FindControl without a null check.
bool HeadlessDialogDriver::Usable(DialogHandle handle, int id) {
  const Dialog* dialog = Find(handle);
  const Control* c = FindControl(handle, id);
  return dialog && dialog->running && c && c->enabled && c->visible;
}

DialogHandle HeadlessDialogDriver::ActiveModal() const {
  return m_modalStack.empty() ? 0 : m_modalStack.back();
}

// --- the user's actions

void HeadlessDialogDriver::Click(DialogHandle handle, int id) {
  if (!Usable(handle, id)) return;
  Control* c = FindControl(handle, id);
  // Toggled before the notification, so a handler that calls GetCheck sees the new state.
  if (c->kind == DialogItemKind::AutoCheckBox) c->check = c->check == BST_CHECKED ? BST_UNCHECKED : BST_CHECKED;
  // Clicks on these kinds neither move the focus nor notify; SelectRow and Type act on them
  // instead.
  if (c->kind == DialogItemKind::ListBox || c->kind == DialogItemKind::Edit) return;
  Find(handle)->focus = id;
  // Comes last because the handler may end or destroy the dialog, after which c may dangle.
  Find(handle)->events->OnControlNotify(id, BN_CLICKED);
}

void HeadlessDialogDriver::Type(DialogHandle handle, int id, const CString& text) {
  if (!Usable(handle, id)) return;
  Control* c = FindControl(handle, id);
  if (c->kind != DialogItemKind::Edit) return;
  Find(handle)->focus = id;
  // The text is replaced without any notification to the dialog's events.
  c->text = text;
}

void HeadlessDialogDriver::SelectRow(DialogHandle handle, int id, int row) {
  if (!Usable(handle, id)) return;
  Control* c = FindControl(handle, id);
  // With three rows, row 2 is accepted and row 3 is ignored. A negative row passes and clears the
  // selection, and that is notified too.
  if (c->kind != DialogItemKind::ListBox || row >= static_cast<int>(c->rows.size())) return;
  c->curSel = row < 0 ? -1 : row;
  Find(handle)->focus = id;
  Find(handle)->events->OnControlNotify(id, LBN_SELCHANGE);
}

void HeadlessDialogDriver::PressTab(DialogHandle handle, bool back) {
  Dialog* dialog = Find(handle);
  if (!dialog || !dialog->running) return;
  // The focus starts as 0, so it may name no control; the search then starts from no item. A
  // focused control that has since been disabled or hidden still serves as the starting point.
  const int from = FindControl(handle, dialog->focus) ? dialog->focus : kNoItemId;
  const int next = dialog->resource->NextTabStop(from, !back, [&](int id) { return Usable(handle, id); });
  if (next != kNoItemId) SetFocus(handle, next);
}

void HeadlessDialogDriver::PressEnter(DialogHandle handle) {
  Dialog* dialog = Find(handle);
  if (!dialog || !dialog->running) return;
  dialog->events->OnEnterKey();
}

void HeadlessDialogDriver::PressEscape(DialogHandle handle) {
  Dialog* dialog = Find(handle);
  if (!dialog || !dialog->running) return;
  // Sent without looking for a cancel button, so Escape works even where the template has none or
  // it is disabled, unlike Click.
  dialog->events->OnControlNotify(IDCANCEL, BN_CLICKED);
}

void HeadlessDialogDriver::DestroyFromOutside(DialogHandle handle) {
  // Zero is stopped here because TellLost would take it for the dialog on top of the modal stack.
  if (handle != 0) TellLost(handle);
}

void HeadlessDialogDriver::TellLost(DialogHandle owner) {
  if (owner == 0) owner = ActiveModal();
  Dialog* dialog = Find(owner);
  if (!dialog || dialog->lost) return;
  // Set before the call, so whatever the handler does to the controls already has no effect and a
  // nested call returns early. The dialog is told once.
  dialog->lost = true;
  dialog->events->OnWindowLost();
}

// --- inspection

const HeadlessDialogDriver::Control& HeadlessDialogDriver::ControlState(DialogHandle handle, int id) const {
  // Reads the map directly instead of using FindControl, so a lost dialog can still be inspected.
  // An unknown dialog or id throws std::out_of_range.
  const Dialog* dialog = Find(handle);
  if (!dialog) throw std::out_of_range("no such dialog");
  return dialog->controls.at(id);
}

int HeadlessDialogDriver::FocusedItem(DialogHandle handle) const {
  const Dialog* dialog = Find(handle);
  return dialog ? dialog->focus : 0;
}

bool HeadlessDialogDriver::IsOpen(DialogHandle handle) const {
  const Dialog* dialog = Find(handle);
  return dialog && dialog->running;
}

const DialogTemplate* HeadlessDialogDriver::TemplateOf(DialogHandle handle) const {
  const Dialog* dialog = Find(handle);
  return dialog ? dialog->resource : nullptr;
}

// --- DialogDriver: controls

void HeadlessDialogDriver::SetItemText(DialogHandle handle, int id, const CString& text) {
  if (Control* c = FindControl(handle, id)) c->text = text;
}

CString HeadlessDialogDriver::GetItemText(DialogHandle handle, int id) {
  const Control* c = FindControl(handle, id);
  return c ? c->text : CString();
}

void HeadlessDialogDriver::SetCheck(DialogHandle handle, int id, int state) {
  if (Control* c = FindControl(handle, id)) c->check = state;
}

int HeadlessDialogDriver::GetCheck(DialogHandle handle, int id) {
  const Control* c = FindControl(handle, id);
  return c ? c->check : BST_UNCHECKED;
}

void HeadlessDialogDriver::EnableItem(DialogHandle handle, int id, bool enable) {
  if (Control* c = FindControl(handle, id)) c->enabled = enable;
}

bool HeadlessDialogDriver::IsItemEnabled(DialogHandle handle, int id) {
  const Control* c = FindControl(handle, id);
  return c && c->enabled;
}

void HeadlessDialogDriver::ShowItem(DialogHandle handle, int id, bool show) {
  if (Control* c = FindControl(handle, id)) c->visible = show;
}

bool HeadlessDialogDriver::IsItemVisible(DialogHandle handle, int id) {
  const Control* c = FindControl(handle, id);
  return c && c->visible;
}

void HeadlessDialogDriver::SetFocus(DialogHandle handle, int id) {
  // The control only has to exist; a disabled or hidden one takes the focus too, which PressTab
  // would skip.
  if (Dialog* dialog = Find(handle); dialog && FindControl(handle, id)) dialog->focus = id;
}

void HeadlessDialogDriver::ListResetContent(DialogHandle handle, int id) {
  if (Control* c = FindControl(handle, id)) {
    c->rows.clear();
    // The old index would point at a row that is gone.
    c->curSel = -1;
  }
}

int HeadlessDialogDriver::ListAddString(DialogHandle handle, int id, const CString& text) {
  Control* c = FindControl(handle, id);
  if (!c) return LB_ERR;
  c->rows.push_back(text);
  return static_cast<int>(c->rows.size()) - 1;
}

void HeadlessDialogDriver::ListSetCurSel(DialogHandle handle, int id, int row) {
  // An index outside the rows clears the selection. Unlike SelectRow, this sends no notification.
  if (Control* c = FindControl(handle, id))
    c->curSel = row >= 0 && row < static_cast<int>(c->rows.size()) ? row : -1;
}

int HeadlessDialogDriver::ListGetCurSel(DialogHandle handle, int id) {
  const Control* c = FindControl(handle, id);
  return c ? c->curSel : LB_ERR;
}

int HeadlessDialogDriver::ListGetCount(DialogHandle handle, int id) {
  const Control* c = FindControl(handle, id);
  return c ? static_cast<int>(c->rows.size()) : 0;
}

CString HeadlessDialogDriver::ListGetText(DialogHandle handle, int id, int row) {
  const Control* c = FindControl(handle, id);
  if (!c || row < 0 || row >= static_cast<int>(c->rows.size())) return CString();
  return c->rows[static_cast<std::size_t>(row)];
}

// --- common dialogs

int HeadlessDialogDriver::ShowMessageBox(DialogHandle owner, const CString& text, const CString& caption, UINT type) {
  // Over a lost dialog the box counts as cancelled: it is not recorded and uses up no queued
  // answer.
  if (const Dialog* over = Find(owner != 0 ? owner : ActiveModal()); over && over->lost) return IDCANCEL;
  m_messages.push_back(RecordedMessage{owner != 0 ? owner : ActiveModal(), text, caption, type});
  if (m_destroyNextMessage) {
    m_destroyNextMessage = false;
    // Losing the box also loses the dialog under it. Queued answers stay for later boxes.
    TellLost(owner);
    return IDCANCEL;
  }
  // Answers are used in the order queued: with IDNO queued alone, the first box returns IDNO and
  // the next IDOK.
  if (m_messageAnswers.empty()) return IDOK;
  const int answer = m_messageAnswers.front();
  m_messageAnswers.pop_front();
  return answer;
}

bool HeadlessDialogDriver::GetOpenFileNames(DialogHandle owner, const FileOpenRequest& request,
                                            std::vector<CString>* paths) {
  if (const Dialog* over = Find(owner != 0 ? owner : ActiveModal()); over && over->lost) return false;
  // Recorded before the outcome is known, so cancelled choosers are listed as well.
  m_fileRequests.push_back(request);
  if (m_destroyNextChooser) {
    m_destroyNextChooser = false;
    TellLost(owner);
    return false;
  }
  if (m_fileChoices.empty()) return false;
  std::optional<std::vector<CString>> choice = std::move(m_fileChoices.front());
  m_fileChoices.pop_front();
  // A queued nullopt cancels and leaves *paths untouched, whereas a queued empty list still counts
  // as a choice and returns true.
  if (!choice) return false;
  *paths = std::move(*choice);
  return true;
}

}  // namespace fw
