// The settings dialog on the in-memory dialog back end, with a settings file and picture files of
// the test's own.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "dialog/CSettingsDlg.h"
#include "res/resource.h"
#include "support/HeadlessDialogs.h"
#include "unit/core_temp_dir.h"

class SettingsDlgTest : public ::testing::Test {
protected:
  using Session = std::function<void(CSettingsDlg&, fw::HeadlessDialogDriver&, fw::DialogHandle)>;

  std::string IniPath() const { return tmp.ConfigDir() + "/Gravnel.ini"; }
  std::string Ini() const { return CoreTempDir::Read(IniPath()); }
  void WriteIni(const std::string& body) const { tmp.Write("config/Gravnel.ini", "[General]\n" + body); }
  // A picture file that opens; returns its full path.
  std::string Picture(const std::string& name) const { return tmp.Write("pics/" + name, "[MojieName=x]\n[END]\n"); }

  // Opens the dialog and runs `session` while it is shown; the session closes it (a dialog left
  // open makes DoModal return -1).
  INT_PTR Run(const Session& session) {
    CSettingsDlg dlg;
    dialogs.driver.SetScript([&](fw::HeadlessDialogDriver& d, fw::DialogHandle h) { session(dlg, d, h); });
    return dlg.DoModal();
  }

  static std::vector<std::string> Strings(const CStringArray& a) {
    std::vector<std::string> out;
    for (int i = 0; i < a.GetSize(); ++i) out.push_back(a[i].Str());
    return out;
  }
  static std::vector<std::string> Rows(fw::HeadlessDialogDriver& d, fw::DialogHandle h) {
    std::vector<std::string> out;
    for (const CString& row : d.ControlState(h, IDC_FILES).rows) out.push_back(row.Str());
    return out;
  }

  CoreTempDir tmp;
  HeadlessDialogs dialogs;
};
