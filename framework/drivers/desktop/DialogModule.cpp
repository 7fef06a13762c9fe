// Loading the dialog module on demand, and handing every call to the driver it makes.
#include "framework/drivers/desktop/DialogModule.h"

#include <dlfcn.h>
#include <unistd.h>

#include "GravnelConfig.h"
#include "framework/core/Diagnostic.h"

namespace fw {

namespace {

std::string ProgramFolder() {
  char buf[4096];
  const ssize_t n = readlink("/proc/self/exe", buf, sizeof buf - 1);
  if (n <= 0) return std::string();
  std::string path(buf, static_cast<std::size_t>(n));
  const std::size_t slash = path.rfind('/');
  return slash == std::string::npos ? std::string() : path.substr(0, slash);
}

bool Exists(const std::string& path) { return access(path.c_str(), R_OK) == 0; }

}  // namespace

std::string DialogModule::Path() {
  const std::string folder = ProgramFolder();
  const std::string beside = folder + "/" + kDialogModuleName;
  if (Exists(beside)) return beside;
  return folder + "/" + GRAVNEL_MODULE_FROM_BINDIR + "/" + kDialogModuleName;
}

DialogModule::~DialogModule() {
  // The driver's code lives in the module: it goes first. The module itself stays mapped, as
  // the toolkit it loaded keeps handlers and threads of its own that a dlclose would cut off.
  m_driver.reset();
}

DialogDriver* DialogModule::Loaded() {
  if (m_tried) return m_driver.get();
  m_tried = true;
  const std::string path = Path();
  m_handle = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
  if (!m_handle) {
    const char* why = dlerror();
    CString line;
    line.Format("gravnel: cannot load the dialogs: %s", why ? why : path.c_str());
    AfxDiagnostic(line);
    return nullptr;
  }
  using Create = DialogDriver* (*)();
  auto create = reinterpret_cast<Create>(dlsym(m_handle, kDialogModuleEntry));
  if (create) m_driver.reset(create());
  if (!m_driver) {
    CString line;
    line.Format("gravnel: %s holds no dialogs", path.c_str());
    AfxDiagnostic(line);
  }
  return m_driver.get();
}

DialogHandle DialogModule::BuildDialog(const DialogTemplate& resource, DialogHandle owner, DialogEvents* events) {
  DialogDriver* d = Loaded();
  return d ? d->BuildDialog(resource, owner, events) : 0;
}

// Nothing was built without the module: calls on dialogs it did not make have nothing to act on.
int DialogModule::RunModal(DialogHandle dialog) { return m_driver ? m_driver->RunModal(dialog) : -1; }
void DialogModule::EndModal(DialogHandle dialog, int result) {
  if (m_driver) m_driver->EndModal(dialog, result);
}
void DialogModule::DestroyDialog(DialogHandle dialog) {
  if (m_driver) m_driver->DestroyDialog(dialog);
}
void DialogModule::SetItemText(DialogHandle dialog, int id, const CString& text) {
  if (m_driver) m_driver->SetItemText(dialog, id, text);
}
CString DialogModule::GetItemText(DialogHandle dialog, int id) {
  return m_driver ? m_driver->GetItemText(dialog, id) : CString();
}
void DialogModule::SetCheck(DialogHandle dialog, int id, int state) {
  if (m_driver) m_driver->SetCheck(dialog, id, state);
}
int DialogModule::GetCheck(DialogHandle dialog, int id) { return m_driver ? m_driver->GetCheck(dialog, id) : 0; }
void DialogModule::EnableItem(DialogHandle dialog, int id, bool enable) {
  if (m_driver) m_driver->EnableItem(dialog, id, enable);
}
bool DialogModule::IsItemEnabled(DialogHandle dialog, int id) {
  return m_driver && m_driver->IsItemEnabled(dialog, id);
}
void DialogModule::ShowItem(DialogHandle dialog, int id, bool show) {
  if (m_driver) m_driver->ShowItem(dialog, id, show);
}
bool DialogModule::IsItemVisible(DialogHandle dialog, int id) {
  return m_driver && m_driver->IsItemVisible(dialog, id);
}
void DialogModule::SetFocus(DialogHandle dialog, int id) {
  if (m_driver) m_driver->SetFocus(dialog, id);
}
void DialogModule::ListResetContent(DialogHandle dialog, int id) {
  if (m_driver) m_driver->ListResetContent(dialog, id);
}
int DialogModule::ListAddString(DialogHandle dialog, int id, const CString& text) {
  return m_driver ? m_driver->ListAddString(dialog, id, text) : -1;
}
void DialogModule::ListSetCurSel(DialogHandle dialog, int id, int row) {
  if (m_driver) m_driver->ListSetCurSel(dialog, id, row);
}
int DialogModule::ListGetCurSel(DialogHandle dialog, int id) {
  return m_driver ? m_driver->ListGetCurSel(dialog, id) : -1;
}
int DialogModule::ListGetCount(DialogHandle dialog, int id) { return m_driver ? m_driver->ListGetCount(dialog, id) : 0; }
CString DialogModule::ListGetText(DialogHandle dialog, int id, int row) {
  return m_driver ? m_driver->ListGetText(dialog, id, row) : CString();
}

// A message box or a chooser may come without a dialog of its own, so these load the module too.
int DialogModule::ShowMessageBox(DialogHandle owner, const CString& text, const CString& caption, UINT type) {
  DialogDriver* d = Loaded();
  return d ? d->ShowMessageBox(owner, text, caption, type) : 0;
}
bool DialogModule::GetOpenFileNames(DialogHandle owner, const FileOpenRequest& request, std::vector<CString>* paths) {
  DialogDriver* d = Loaded();
  return d && d->GetOpenFileNames(owner, request, paths);
}

}  // namespace fw
