// The Win32 dialog driver: building a dialog from the module's resource, its procedure and modal
// loop, and the state of its controls.
#include "framework/drivers/win32/Win32DialogDriver.h"

#include <windows.h>
#include <commctrl.h>

#include <string>

namespace fw {

namespace {

DialogHandle HandleOf(HWND window) { return reinterpret_cast<DialogHandle>(window); }

bool IsButton(DialogItemKind kind) {
  return kind == DialogItemKind::PushButton || kind == DialogItemKind::DefPushButton ||
         kind == DialogItemKind::AutoCheckBox;
}

// The notifications the portable dialog takes: a button's click and a list's selection change.
// OK and Cancel also arrive without a button of their own, from the dialog manager (a close).
bool IsDelivered(const DialogTemplate& resource, int id, UINT code) {
  const DialogItemTemplate* item = resource.FindItem(id);
  if (item == nullptr) return (id == IDOK || id == IDCANCEL) && code == BN_CLICKED;
  if (item->kind == DialogItemKind::ListBox) return code == LBN_SELCHANGE;
  return IsButton(item->kind) && code == BN_CLICKED;
}

INT_PTR CALLBACK DialogProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_INITDIALOG) {
    SetWindowLongPtrA(window, DWLP_USER, lParam);
    return FALSE;  // the framework puts the focus itself
  }
  if (message != WM_COMMAND) return FALSE;
  auto* dialog = reinterpret_cast<Win32DialogDriver::Dialog*>(GetWindowLongPtrA(window, DWLP_USER));
  if (dialog == nullptr || !dialog->running || dialog->ended) return FALSE;
  const int id = LOWORD(wParam);
  const UINT code = HIWORD(wParam);
  if (!IsDelivered(*dialog->resource, id, code)) return FALSE;
  dialog->events->OnControlNotify(id, code);
  return TRUE;
}

// Enter and Escape go to the portable dialog, which applies its own rules to them: Escape is a
// click of Cancel; Enter presses the default button unless a push button has the focus, which
// the dialog manager then presses. A control that asks for the key keeps it.
bool HandleDialogKey(Win32DialogDriver::Dialog& dialog, MSG& msg) {
  if (msg.message != WM_KEYDOWN || (msg.wParam != VK_RETURN && msg.wParam != VK_ESCAPE)) return false;
  if (msg.hwnd != dialog.window && !IsChild(dialog.window, msg.hwnd)) return false;
  const LRESULT code = SendMessageA(msg.hwnd, WM_GETDLGCODE, msg.wParam, reinterpret_cast<LPARAM>(&msg));
  if (code & (DLGC_WANTALLKEYS | DLGC_WANTMESSAGE)) return false;
  if (msg.wParam == VK_ESCAPE) {
    dialog.events->OnControlNotify(IDCANCEL, BN_CLICKED);
    return true;
  }
  if (code & (DLGC_DEFPUSHBUTTON | DLGC_UNDEFPUSHBUTTON)) return false;
  dialog.events->OnEnterKey();
  return true;
}

// The program's icon, as Explorer and the task switcher take it: the module's first icon group.
BOOL CALLBACK TakeFirstIcon(HMODULE, LPCWSTR, LPWSTR name, LONG_PTR found) {
  *reinterpret_cast<LPCWSTR*>(found) = IS_INTRESOURCE(name) ? name : nullptr;
  return FALSE;
}

void SetProgramIcon(HWND window) {
  HMODULE module = GetModuleHandleW(nullptr);
  LPCWSTR name = nullptr;
  EnumResourceNamesW(module, MAKEINTRESOURCEW(14) /* RT_GROUP_ICON */, &TakeFirstIcon, reinterpret_cast<LONG_PTR>(&name));
  if (name == nullptr) return;
  // Shared images: the system keeps them for the module's life.
  const struct { WPARAM which; int cx, cy; } sizes[] = {
      {ICON_BIG, GetSystemMetrics(SM_CXICON), GetSystemMetrics(SM_CYICON)},
      {ICON_SMALL, GetSystemMetrics(SM_CXSMICON), GetSystemMetrics(SM_CYSMICON)},
  };
  for (const auto& size : sizes)
    if (HANDLE icon = LoadImageW(module, name, IMAGE_ICON, size.cx, size.cy, LR_SHARED))
      SendMessageW(window, WM_SETICON, size.which, reinterpret_cast<LPARAM>(icon));
}

CString WindowText(HWND window) {
  const int length = GetWindowTextLengthA(window);
  if (length <= 0) return CString();
  std::string text(static_cast<std::size_t>(length) + 1, '\0');
  const int got = GetWindowTextA(window, text.data(), length + 1);
  text.resize(static_cast<std::size_t>(got > 0 ? got : 0));
  return CString(std::move(text));
}

}  // namespace

Win32DialogDriver::Win32DialogDriver() {
  // The controls of common controls 6, which the manifest asks for.
  const INITCOMMONCONTROLSEX classes = {sizeof(INITCOMMONCONTROLSEX), ICC_STANDARD_CLASSES};
  InitCommonControlsEx(&classes);
}

Win32DialogDriver::~Win32DialogDriver() {
  for (auto& [handle, dialog] : m_dialogs) DestroyWindow(dialog->window);
}

Win32DialogDriver::Dialog* Win32DialogDriver::Find(DialogHandle handle) {
  auto it = m_dialogs.find(handle);
  return it == m_dialogs.end() ? nullptr : it->second.get();
}

HWND Win32DialogDriver::Control(DialogHandle handle, int id, std::initializer_list<DialogItemKind> kinds) {
  Dialog* dialog = Find(handle);
  if (dialog == nullptr || id == kNoItemId) return nullptr;
  const DialogItemTemplate* item = dialog->resource->FindItem(id);
  if (item == nullptr) return nullptr;
  if (kinds.size() != 0) {
    bool wanted = false;
    for (DialogItemKind kind : kinds) wanted = wanted || item->kind == kind;
    if (!wanted) return nullptr;
  }
  return GetDlgItem(dialog->window, id);
}

HWND Win32DialogDriver::OwnerWindow(DialogHandle owner) {
  if (owner == 0 && !m_modal.empty()) owner = m_modal.back();
  Dialog* dialog = Find(owner);
  return dialog ? dialog->window : nullptr;
}

DialogHandle Win32DialogDriver::BuildDialog(const DialogTemplate& resource, DialogHandle owner, DialogEvents* events) {
  auto dialog = std::make_unique<Dialog>();
  dialog->resource = &resource;
  dialog->events = events;
  // The template's resource, compiled from the same data into the program: created hidden (the
  // template has no WS_VISIBLE) and, with no owner, centred on the screen by DS_CENTER. A Unicode
  // dialog, so that the controls get the resource's own texts whatever the ANSI code page; what
  // the framework sets and reads later is converted from and to that code page by the platform.
  Dialog* ownerDialog = owner != 0 ? Find(owner) : nullptr;
  HWND window = CreateDialogParamW(GetModuleHandleW(nullptr), MAKEINTRESOURCEW(resource.id),
                                   ownerDialog ? ownerDialog->window : nullptr, &DialogProcedure,
                                   reinterpret_cast<LPARAM>(dialog.get()));
  if (window == nullptr) return 0;
  dialog->window = window;
  if (ownerDialog == nullptr) SetProgramIcon(window);
  const DialogHandle handle = HandleOf(window);
  m_dialogs[handle] = std::move(dialog);
  return handle;
}

int Win32DialogDriver::RunModal(DialogHandle handle) {
  Dialog* dialog = Find(handle);
  if (dialog == nullptr) return -1;
  if (dialog->ended) return dialog->result;
  HWND window = dialog->window;
  HWND owner = GetWindow(window, GW_OWNER);
  const bool disableOwner = owner != nullptr && IsWindowEnabled(owner);
  if (disableOwner) EnableWindow(owner, FALSE);
  ShowWindow(window, SW_SHOW);
  SetForegroundWindow(window);
  // The focus given while the dialog was hidden is given again now that it can hold it.
  ApplyFocus(*dialog);
  dialog->running = true;
  m_modal.push_back(handle);
  MSG msg;
  while (!dialog->ended) {
    const BOOL got = GetMessageA(&msg, nullptr, 0, 0);
    if (got == 0 || got == -1) {
      // The application is quitting: the loop outside gets its WM_QUIT again.
      if (got == 0) PostQuitMessage(static_cast<int>(msg.wParam));
      dialog->result = -1;
      dialog->ended = true;
      break;
    }
    if (HandleDialogKey(*dialog, msg)) continue;
    if (!IsDialogMessageA(window, &msg)) {
      TranslateMessage(&msg);
      DispatchMessageA(&msg);
    }
  }
  m_modal.pop_back();
  dialog->running = false;
  // The owner is enabled before the dialog goes, so that the activation returns to it.
  if (disableOwner) EnableWindow(owner, TRUE);
  ShowWindow(window, SW_HIDE);
  return dialog->result;
}

void Win32DialogDriver::EndModal(DialogHandle handle, int result) {
  Dialog* dialog = Find(handle);
  if (dialog == nullptr) return;
  dialog->result = result;
  dialog->ended = true;
}

void Win32DialogDriver::DestroyDialog(DialogHandle handle) {
  auto it = m_dialogs.find(handle);
  if (it == m_dialogs.end()) return;
  DestroyWindow(it->second->window);
  m_dialogs.erase(it);
}

void Win32DialogDriver::SetItemText(DialogHandle handle, int id, const CString& text) {
  if (HWND c = Control(handle, id)) SetWindowTextA(c, text);
}

CString Win32DialogDriver::GetItemText(DialogHandle handle, int id) {
  HWND c = Control(handle, id);
  return c ? WindowText(c) : CString();
}

void Win32DialogDriver::SetCheck(DialogHandle handle, int id, int state) {
  if (HWND c = Control(handle, id, {DialogItemKind::AutoCheckBox, DialogItemKind::PushButton, DialogItemKind::DefPushButton}))
    SendMessageA(c, BM_SETCHECK, static_cast<WPARAM>(state), 0);
}

int Win32DialogDriver::GetCheck(DialogHandle handle, int id) {
  HWND c = Control(handle, id, {DialogItemKind::AutoCheckBox, DialogItemKind::PushButton, DialogItemKind::DefPushButton});
  return c ? static_cast<int>(SendMessageA(c, BM_GETCHECK, 0, 0)) : BST_UNCHECKED;
}

void Win32DialogDriver::EnableItem(DialogHandle handle, int id, bool enable) {
  if (HWND c = Control(handle, id)) EnableWindow(c, enable ? TRUE : FALSE);
}

bool Win32DialogDriver::IsItemEnabled(DialogHandle handle, int id) {
  HWND c = Control(handle, id);
  return c != nullptr && IsWindowEnabled(c);
}

void Win32DialogDriver::ShowItem(DialogHandle handle, int id, bool show) {
  if (HWND c = Control(handle, id)) ShowWindow(c, show ? SW_SHOW : SW_HIDE);
}

bool Win32DialogDriver::IsItemVisible(DialogHandle handle, int id) {
  // The control's own visibility: IsWindowVisible is false for every control of a dialog that is
  // not shown yet, and the framework asks while the dialog is being set up.
  HWND c = Control(handle, id);
  return c != nullptr && (GetWindowLongA(c, GWL_STYLE) & WS_VISIBLE) != 0;
}

void Win32DialogDriver::SetFocus(DialogHandle handle, int id) {
  Dialog* dialog = Find(handle);
  if (dialog == nullptr || Control(handle, id) == nullptr) return;
  dialog->focusId = id;
  ApplyFocus(*dialog);
}

void Win32DialogDriver::ApplyFocus(Dialog& dialog) {
  HWND c = Control(HandleOf(dialog.window), dialog.focusId);
  if (c == nullptr) return;
  // Through the dialog manager, so that the default button follows the focus.
  SendMessageA(dialog.window, WM_NEXTDLGCTL, reinterpret_cast<WPARAM>(c), TRUE);
  // An edit's whole text is selected, so typing replaces a bad value.
  if (dialog.resource->FindItem(dialog.focusId)->kind == DialogItemKind::Edit) SendMessageA(c, EM_SETSEL, 0, -1);
}

// --- list boxes

void Win32DialogDriver::ListResetContent(DialogHandle handle, int id) {
  if (HWND c = Control(handle, id, {DialogItemKind::ListBox})) SendMessageA(c, LB_RESETCONTENT, 0, 0);
}

int Win32DialogDriver::ListAddString(DialogHandle handle, int id, const CString& text) {
  HWND c = Control(handle, id, {DialogItemKind::ListBox});
  if (c == nullptr) return LB_ERR;
  const LRESULT row = SendMessageA(c, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(static_cast<LPCSTR>(text)));
  return row < 0 ? LB_ERR : static_cast<int>(row);
}

void Win32DialogDriver::ListSetCurSel(DialogHandle handle, int id, int row) {
  if (HWND c = Control(handle, id, {DialogItemKind::ListBox})) SendMessageA(c, LB_SETCURSEL, static_cast<WPARAM>(row), 0);
}

int Win32DialogDriver::ListGetCurSel(DialogHandle handle, int id) {
  HWND c = Control(handle, id, {DialogItemKind::ListBox});
  return c ? static_cast<int>(SendMessageA(c, LB_GETCURSEL, 0, 0)) : LB_ERR;
}

int Win32DialogDriver::ListGetCount(DialogHandle handle, int id) {
  HWND c = Control(handle, id, {DialogItemKind::ListBox});
  const LRESULT count = c ? SendMessageA(c, LB_GETCOUNT, 0, 0) : 0;
  return count < 0 ? 0 : static_cast<int>(count);
}

CString Win32DialogDriver::ListGetText(DialogHandle handle, int id, int row) {
  HWND c = Control(handle, id, {DialogItemKind::ListBox});
  if (c == nullptr || row < 0) return CString();
  const LRESULT length = SendMessageA(c, LB_GETTEXTLEN, static_cast<WPARAM>(row), 0);
  if (length <= 0) return CString();
  std::string text(static_cast<std::size_t>(length) + 1, '\0');
  const LRESULT got = SendMessageA(c, LB_GETTEXT, static_cast<WPARAM>(row), reinterpret_cast<LPARAM>(text.data()));
  text.resize(static_cast<std::size_t>(got > 0 ? got : 0));
  return CString(std::move(text));
}

}  // namespace fw
