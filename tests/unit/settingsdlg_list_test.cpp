// Editing the settings dialog's file list: Add, Delete, Up, Down, the selection, and the files
// that the refresh drops.
#include <string>
#include <utility>
#include <vector>

#include "settings/LoadSettings.h"
#include "unit/settingsdlg_fixture.h"

namespace {

// Drives the list editing of the settings dialog against five real picture files that SetUp stores
// in the ini file. A test queues the file chooser's answer with Choose before Run, and the click
// on Add inside the session uses it. The tests then compare m_files, the visible rows and m_nSel,
// which have to stay in step through each edit. The refresh after an edit or option click also
// drops files that no longer open, so the paths must exist on disk unless a test wants them
// dropped.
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
  // The order c, a, b is not alphabetical, so a list that sorted the new names would fail.
  const std::string c = Picture("c.txt"), a = Picture("a.txt"), b = Picture("b.txt");
  Choose({c, a, b});
  Run([&](CSettingsDlg& dlg, fw::HeadlessDialogDriver& d, fw::DialogHandle h) {
    d.SelectRow(h, IDC_FILES, 1);
    d.Click(h, IDC_ADD);
    EXPECT_EQ(Strings(dlg.m_files), (std::vector<std::string>{files[0], files[1], c, a, b, files[2], files[3], files[4]}));
    EXPECT_EQ(Rows(d, h), (std::vector<std::string>{"f1.txt", "f2.txt", "c.txt", "a.txt", "b.txt", "f3.txt", "f4.txt", "f5.txt"}));
    // Row 1 was selected, so the three new entries take rows 2 to 4 and the last of them becomes
    // the selection.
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
    // With no selection the insertion starts at row 0, so the second of the two new entries is at
    // row 1.
    EXPECT_EQ(dlg.m_nSel, 1);
    d.PressEnter(h);
  });
  const std::string filez = files[4] + ";" + files[0] + ";" + files[0] + ";" + files[1] + ";" + files[2] + ";" +
                            files[3] + ";" + files[4] + ";";
  EXPECT_NE(Ini().find("Filez=" + filez + "\n"), std::string::npos) << "every occurrence is written";
}

TEST_F(SettingsListTest, CancelledAddChangesNothingAndDoesNotRefresh) {
  // A stored zoom level of 0 is out of range and brings up a message whenever the dialog validates
  // it. That makes a refresh visible in the message count.
  WriteIni("Filez=" + files[0] + ";\nZoomLevel=0\n");
  dialogs.driver.QueueFileChoice(std::nullopt);
  Run([&](CSettingsDlg& dlg, fw::HeadlessDialogDriver& d, fw::DialogHandle h) {
    // Counted after opening, because the stored 0 has already been reported by then.
    const size_t messages = d.Messages().size();
    d.Click(h, IDC_ADD);
    EXPECT_EQ(Strings(dlg.m_files), (std::vector<std::string>{files[0]}));
    EXPECT_EQ(d.Messages().size(), messages) << "no refresh, so no new validation message";
    d.PressEscape(h);
  });
}

TEST_F(SettingsListTest, AnUnopenableAddedFileIsDroppedAndTheFirstEntrySelected) {
  // This file is never created. It goes in at row 0, the refresh drops it again, and f1 moves back
  // into the row that was selected.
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
    // The index stays at 1, but it now means f3, which moved up into the gap.
    EXPECT_EQ(dlg.m_nSel, 1);
    d.SelectRow(h, IDC_FILES, 3);
    d.Click(h, IDC_DELETE);
    EXPECT_EQ(Strings(dlg.m_files), (std::vector<std::string>{files[0], files[2], files[3]}));
    // Row 3 was the last of four, so nothing follows it and the selection is cleared.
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
    // Four clicks take the entry from row 0 to row 4; the fifth meets a disabled button and
    // changes nothing.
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
    // Removing the file on disk changes nothing in the list yet. The click on Random brings the
    // refresh that notices it.
    std::filesystem::remove(files[0]);
    d.Click(h, IDC_RANDOM);
    // One entry above the selection has gone, so the index drops from 3 to 2 to stay on f4.
    EXPECT_EQ(dlg.m_nSel, 2);
    EXPECT_EQ(Rows(d, h)[static_cast<size_t>(dlg.m_nSel)], "f4.txt") << "still the same entry";
    std::filesystem::remove(files[3]);  // the selected one itself
    d.Click(h, IDC_RANDOM);
    EXPECT_EQ(Rows(d, h), (std::vector<std::string>{"f2.txt", "f3.txt", "f5.txt"}));
    EXPECT_EQ(dlg.m_nSel, 2) << "the entry that moved into its place";
    EXPECT_EQ(d.ControlState(h, IDC_FILES).curSel, 2);
    std::filesystem::remove(files[4]);  // selected and last
    d.Click(h, IDC_RANDOM);
    // f5 was the last row, so no entry can move into its place.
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

// A name holding the list's separator or a line end would come back as other names, or take the
// whole list with it: Add refuses it with a message naming it, and adds the rest in their order.
// The refused files exist and open, so it is Add that keeps them out, not the refresh.
TEST_F(SettingsListTest, AddRefusesNamesTheListCannotHoldAndAddsTheRest) {
  const std::string good1 = Picture("good1.txt"), good2 = Picture("good2.txt");
  const std::string semicolon = Picture("cats;dogs.txt"), lineFeed = Picture("two\nRandom=True.txt"),
                    carriageReturn = Picture("cr\r.txt");
  const std::string dir = tmp.Path() + "/pics/";
  struct Case {
    const char* name;
    std::vector<std::string> chosen;
    std::vector<std::string> added;     // after the selected second entry, in this order
    std::vector<std::string> refused;   // as the message shows them
  };
  const Case cases[] = {
      {"a ';' among good names", {good1, semicolon, good2}, {good1, good2}, {dir + "cats;dogs.txt"}},
      {"a line feed and a carriage return",
       {lineFeed, good1, carriageReturn},
       {good1},
       {dir + "two\\x0ARandom=True.txt", dir + "cr\\x0D.txt"}},
      {"nothing but names it cannot hold",
       {semicolon, lineFeed},
       {},
       {dir + "cats;dogs.txt", dir + "two\\x0ARandom=True.txt"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The list is cut down to f1 and f2, so with row 0 selected the accepted names must appear
    // between the two.
    WriteIni("Filez=" + files[0] + ";" + files[1] + ";\n");
    Choose(c.chosen);
    // Messages pile up in the driver across the cases; clearing them lets the session expect
    // exactly one.
    dialogs.driver.ClearMessages();
    const INT_PTR result = Run([&](CSettingsDlg& dlg, fw::HeadlessDialogDriver& d, fw::DialogHandle h) {
      d.SelectRow(h, IDC_FILES, 0);
      d.Click(h, IDC_ADD);
      std::vector<std::string> want{files[0]};
      want.insert(want.end(), c.added.begin(), c.added.end());
      want.push_back(files[1]);
      EXPECT_EQ(Strings(dlg.m_files), want);
      // Starting from row 0, each accepted name moves the selection on by one: two give row 2,
      // none leaves it at 0.
      EXPECT_EQ(dlg.m_nSel, static_cast<int>(c.added.size())) << "the last one added is selected";
      // A failed ASSERT leaves only this lambda, before Enter is pressed, so the dialog stays open
      // and the result below is not IDOK either.
      ASSERT_EQ(d.Messages().size(), 1u);
      const std::string text = d.Messages()[0].text.Str();
      // Each refused name starts a line of its own. Its control bytes are written out as text, so
      // a line feed in a name appears as the four characters \x0A and can't break the line.
      for (const std::string& name : c.refused) EXPECT_NE(text.find("\n" + name), std::string::npos) << text;
      EXPECT_EQ(text.find('\r'), std::string::npos) << "a control byte is shown, not sent: " << text;
      EXPECT_EQ(d.Messages()[0].owner, h);
      d.PressEnter(h);
    });
    EXPECT_EQ(result, IDOK);
    // Loading the saved file again shows what the next start would get, not just what the dialog
    // held.
    SaverSettings s;
    LoadSettings(s);
    std::vector<std::string> want{files[0]};
    want.insert(want.end(), c.added.begin(), c.added.end());
    want.push_back(files[1]);
    EXPECT_EQ(Strings(s.files), want) << Ini();
    EXPECT_EQ(s.random, FALSE) << "nothing of a name leaks into another key";
  }
}

// Many refused names at once: the message lists the first ten and counts the others.
TEST_F(SettingsListTest, ARefusalOfManyNamesCountsThoseNotListed) {
  std::vector<std::string> chosen;
  // Each of the 25 names contains a ';', so all are refused and the list keeps the five entries
  // from SetUp.
  for (int i = 0; i < 25; ++i) chosen.push_back(Picture("n;" + std::to_string(i) + ".txt"));
  Choose(chosen);
  Run([&](CSettingsDlg& dlg, fw::HeadlessDialogDriver& d, fw::DialogHandle h) {
    d.Click(h, IDC_ADD);
    EXPECT_EQ(dlg.m_files.GetSize(), 5);
    ASSERT_EQ(d.Messages().size(), 1u);
    const std::string text = d.Messages()[0].text.Str();
    // Numbering starts at 0, so 9 is the tenth name and the last one listed, 10 is the first left
    // out, and 25 - 10 leaves the 15 that are only counted.
    EXPECT_NE(text.find("/n;9.txt"), std::string::npos) << text;
    EXPECT_EQ(text.find("/n;10.txt"), std::string::npos) << text;
    EXPECT_NE(text.find("15 more"), std::string::npos) << text;
    d.PressEscape(h);
  });
}

}  // namespace
