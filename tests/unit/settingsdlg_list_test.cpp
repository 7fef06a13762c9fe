// Editing the settings dialog's file list: Add, Delete, Up, Down, the selection, and the files
// that the refresh drops.
#include <string>
#include <utility>
#include <vector>

#include "settings/LoadSettings.h"
#include "unit/settingsdlg_fixture.h"

namespace {

class SettingsListTest : public SettingsDlgTest {
protected:
  // Five picture files f1..f5 in the stored list.
  void SetUp() override {
    std::string filez;
    for (int i = 1; i <= 5; ++i) {
      files.push_back(Picture("f" + std::to_string(i) + ".txt"));
      filez += files.back() + ";";
    }
    WriteIni("Filez=" + filez + "\n");
  }
  void Choose(const std::vector<std::string>& paths) {
    std::vector<CString> c;
    for (const std::string& p : paths) c.emplace_back(p.c_str());
    dialogs.driver.QueueFileChoice(c);
  }
  std::vector<std::string> files;
};

TEST_F(SettingsListTest, AddPutsTheNewFilesAfterTheSelectionInTheChoosersOrder) {
  const std::string c = Picture("c.txt"), a = Picture("a.txt"), b = Picture("b.txt");
  Choose({c, a, b});
  Run([&](CSettingsDlg& dlg, fw::HeadlessDialogDriver& d, fw::DialogHandle h) {
    d.SelectRow(h, IDC_FILES, 1);
    d.Click(h, IDC_ADD);
    EXPECT_EQ(Strings(dlg.m_files), (std::vector<std::string>{files[0], files[1], c, a, b, files[2], files[3], files[4]}));
    EXPECT_EQ(Rows(d, h), (std::vector<std::string>{"f1.txt", "f2.txt", "c.txt", "a.txt", "b.txt", "f3.txt", "f4.txt", "f5.txt"}));
    EXPECT_EQ(dlg.m_nSel, 4);
    EXPECT_EQ(d.ControlState(h, IDC_FILES).curSel, 4);
    d.PressEscape(h);
  });
  ASSERT_EQ(dialogs.driver.FileRequests().size(), 1u);
  const fw::FileOpenRequest& request = dialogs.driver.FileRequests()[0];
  EXPECT_TRUE(request.multiSelect);
  // The chooser shows them in this order and starts on the first.
  const std::vector<std::pair<std::string, std::string>> want{
      {"Text Files (*.txt)", "*.txt"},
      {"All Files (*.*)", "*.*"},
      {"Text art collections (*.mlt;*.ast)", "*.mlt;*.ast"}};
  std::vector<std::pair<std::string, std::string>> got;
  for (const fw::FileFilter& f : request.filters) got.emplace_back(f.name.Str(), f.pattern.Str());
  EXPECT_EQ(got, want);
}

TEST_F(SettingsListTest, AddWithNothingSelectedGoesToTheTopAndKeepsDuplicates) {
  Choose({files[4], files[0]});
  Run([&](CSettingsDlg& dlg, fw::HeadlessDialogDriver& d, fw::DialogHandle h) {
    d.Click(h, IDC_ADD);
    EXPECT_EQ(Strings(dlg.m_files),
              (std::vector<std::string>{files[4], files[0], files[0], files[1], files[2], files[3], files[4]}));
    EXPECT_EQ(dlg.m_nSel, 1);
    d.PressEnter(h);
  });
  const std::string filez = files[4] + ";" + files[0] + ";" + files[0] + ";" + files[1] + ";" + files[2] + ";" +
                            files[3] + ";" + files[4] + ";";
  EXPECT_NE(Ini().find("Filez=" + filez + "\n"), std::string::npos) << "every occurrence is written";
}

TEST_F(SettingsListTest, CancelledAddChangesNothingAndDoesNotRefresh) {
  WriteIni("Filez=" + files[0] + ";\nZoomLevel=0\n");
  dialogs.driver.QueueFileChoice(std::nullopt);
  Run([&](CSettingsDlg& dlg, fw::HeadlessDialogDriver& d, fw::DialogHandle h) {
    const size_t messages = d.Messages().size();
    d.Click(h, IDC_ADD);
    EXPECT_EQ(Strings(dlg.m_files), (std::vector<std::string>{files[0]}));
    EXPECT_EQ(d.Messages().size(), messages) << "no refresh, so no new validation message";
    d.PressEscape(h);
  });
}

TEST_F(SettingsListTest, AnUnopenableAddedFileIsDroppedAndTheFirstEntrySelected) {
  Choose({tmp.Path() + "/missing.txt"});
  Run([&](CSettingsDlg& dlg, fw::HeadlessDialogDriver& d, fw::DialogHandle h) {
    d.Click(h, IDC_ADD);
    EXPECT_EQ(Strings(dlg.m_files), files);
    EXPECT_EQ(dlg.m_nSel, 0);
    EXPECT_EQ(d.ControlState(h, IDC_FILES).curSel, 0);
    d.PressEscape(h);
  });
}

TEST_F(SettingsListTest, DeleteSelectsTheFollowingEntryAndClearsAfterTheLast) {
  Run([&](CSettingsDlg& dlg, fw::HeadlessDialogDriver& d, fw::DialogHandle h) {
    d.SelectRow(h, IDC_FILES, 1);
    d.Click(h, IDC_DELETE);
    EXPECT_EQ(Strings(dlg.m_files), (std::vector<std::string>{files[0], files[2], files[3], files[4]}));
    EXPECT_EQ(dlg.m_nSel, 1);
    d.SelectRow(h, IDC_FILES, 3);
    d.Click(h, IDC_DELETE);
    EXPECT_EQ(Strings(dlg.m_files), (std::vector<std::string>{files[0], files[2], files[3]}));
    EXPECT_EQ(dlg.m_nSel, -1);
    EXPECT_EQ(d.ControlState(h, IDC_FILES).curSel, -1);
    EXPECT_FALSE(d.ControlState(h, IDC_DELETE).enabled);
    d.Click(h, IDC_DELETE);  // disabled: nothing
    EXPECT_EQ(dlg.m_files.GetSize(), 3);
    d.PressEscape(h);
  });
}

TEST_F(SettingsListTest, UpAndDownMoveTheSelectedEntryWithinTheList) {
  Run([&](CSettingsDlg& dlg, fw::HeadlessDialogDriver& d, fw::DialogHandle h) {
    d.SelectRow(h, IDC_FILES, 2);
    d.Click(h, IDC_UP);
    d.Click(h, IDC_UP);
    EXPECT_EQ(Strings(dlg.m_files), (std::vector<std::string>{files[2], files[0], files[1], files[3], files[4]}));
    EXPECT_EQ(dlg.m_nSel, 0);
    d.Click(h, IDC_UP);  // first entry: disabled, nothing happens
    EXPECT_EQ(dlg.m_nSel, 0);
    EXPECT_EQ(Rows(d, h)[0], "f3.txt");
    for (int i = 0; i < 5; ++i) d.Click(h, IDC_DOWN);
    EXPECT_EQ(Strings(dlg.m_files), (std::vector<std::string>{files[0], files[1], files[3], files[4], files[2]}));
    EXPECT_EQ(dlg.m_nSel, 4);
    EXPECT_EQ(d.ControlState(h, IDC_FILES).curSel, 4);
    d.PressEscape(h);
  });
}

TEST_F(SettingsListTest, SelectionFollowsItsEntryWhenTheRefreshDropsFiles) {
  Run([&](CSettingsDlg& dlg, fw::HeadlessDialogDriver& d, fw::DialogHandle h) {
    d.SelectRow(h, IDC_FILES, 3);  // f4
    std::filesystem::remove(files[0]);
    d.Click(h, IDC_RANDOM);
    EXPECT_EQ(dlg.m_nSel, 2);
    EXPECT_EQ(Rows(d, h)[static_cast<size_t>(dlg.m_nSel)], "f4.txt") << "still the same entry";
    std::filesystem::remove(files[3]);  // the selected one itself
    d.Click(h, IDC_RANDOM);
    EXPECT_EQ(Rows(d, h), (std::vector<std::string>{"f2.txt", "f3.txt", "f5.txt"}));
    EXPECT_EQ(dlg.m_nSel, 2) << "the entry that moved into its place";
    EXPECT_EQ(d.ControlState(h, IDC_FILES).curSel, 2);
    std::filesystem::remove(files[4]);  // selected and last
    d.Click(h, IDC_RANDOM);
    EXPECT_EQ(dlg.m_nSel, -1);
    EXPECT_FALSE(d.ControlState(h, IDC_DELETE).enabled);
    EXPECT_FALSE(d.ControlState(h, IDC_DOWN).enabled);
    d.PressEscape(h);
  });
}

TEST_F(SettingsListTest, ASelectionChangeToNoneClearsTheSelection) {
  Run([&](CSettingsDlg& dlg, fw::HeadlessDialogDriver& d, fw::DialogHandle h) {
    d.SelectRow(h, IDC_FILES, 2);
    d.SelectRow(h, IDC_FILES, -1);
    EXPECT_EQ(dlg.m_nSel, -1);
    EXPECT_EQ(d.ControlState(h, IDC_FILES).curSel, -1);
    d.PressEscape(h);
  });
}

// A picture whose file name holds a line feed opens and stays in the list, but the settings file
// cannot hold it in its one-line "Filez": OK keeps the stored list whole rather than split it,
// and still writes the other keys.
TEST_F(SettingsListTest, AFileNameWithALineFeedDoesNotSplitTheStoredList) {
  const std::string odd = Picture("two\nRandom=True.txt");
  const std::string stored = Ini();
  Choose({odd});
  Run([&](CSettingsDlg& dlg, fw::HeadlessDialogDriver& d, fw::DialogHandle h) {
    d.Click(h, IDC_ADD);
    EXPECT_EQ(dlg.m_files.GetSize(), 6);
    d.Click(h, IDC_MAXIMIZE);
    d.PressEnter(h);
  });
  const std::string ini = Ini();
  EXPECT_NE(ini.find(stored.substr(stored.find("Filez="))), std::string::npos) << ini;
  EXPECT_NE(ini.find("Maximize=True\n"), std::string::npos) << ini;
  EXPECT_NE(ini.find("Random=False\n"), std::string::npos) << ini;
  SaverSettings s;
  LoadSettings(s);
  EXPECT_EQ(s.files.GetSize(), 5);
  EXPECT_EQ(s.random, FALSE);
}

}  // namespace
