// OK writes the fourteen keys in order in their text forms; Cancel writes nothing.
#include "unit/settingsdlg_fixture.h"

namespace {

TEST_F(SettingsDlgTest, OkWritesTheFourteenKeysInOrder) {
  const std::string a = Picture("a.txt"), b = Picture("b.txt");
  // Not a settings file yet, so the keys land in the order they are written.
  tmp.Write("config/Gravnel.ini", "");
  std::filesystem::remove(IniPath());
  dialogs.driver.QueueFileChoice(std::vector<CString>{CString(a.c_str()), CString(b.c_str())});
  const INT_PTR result = Run([&](CSettingsDlg&, fw::HeadlessDialogDriver& d, fw::DialogHandle h) {
    d.Click(h, IDC_ADD);
    d.Click(h, IDC_RANDOM);
    d.Click(h, IDC_ZOOMEFFECT);
    d.Type(h, IDC_ZOOMLEVEL, " 250 ");
    d.Click(h, IDC_FIXEDTIME);
    d.Type(h, IDC_FIXEDTIMECOUNT, "9999");
    d.Click(h, IDC_MARGIN);
    d.Type(h, IDC_TOPMARGIN, "0");
    d.Type(h, IDC_LEFTMARGIN, "1");
    d.Type(h, IDC_BOTTOMMARGIN, "2");
    d.Type(h, IDC_RIGHTMARGIN, "100");
    d.PressEnter(h);
  });
  EXPECT_EQ(result, IDOK);
  EXPECT_EQ(Ini(), "[General]\n"
                   "Filez=" + a + ";" + b + ";\n"
                   "Random=True\n"
                   "Maximize=False\n"
                   "Shrink=True\n"
                   "ZoomEffect=False\n"
                   "Zooming=True\n"
                   "ZoomLevel=250\n"
                   "FixedTime=True\n"
                   "FixedTimeCount=9999\n"
                   "Margin=True\n"
                   "TopMargin=0\n"
                   "LeftMargin=1\n"
                   "BottomMargin=2\n"
                   "RightMargin=100\n");
}

TEST_F(SettingsDlgTest, OkWithAnEmptyListWritesAnEmptyFilez) {
  WriteIni("Filez=" + Picture("a.txt") + ";\n");
  Run([&](CSettingsDlg&, fw::HeadlessDialogDriver& d, fw::DialogHandle h) {
    d.SelectRow(h, IDC_FILES, 0);
    d.Click(h, IDC_DELETE);
    EXPECT_TRUE(d.ControlState(h, IDC_FILES).rows.empty());
    d.PressEnter(h);
  });
  EXPECT_EQ(Ini().rfind("[General]\nFilez=\n", 0), 0u) << Ini();
}

TEST_F(SettingsDlgTest, ADeletedFileIsMissingAtOpenAndNotWrittenBack) {
  const std::string a = Picture("a.txt"), gone = Picture("gone.txt"), b = Picture("b.txt");
  const std::string dir = tmp.Path() + "/pics";  // a directory does not open as a picture file
  WriteIni("Filez=" + a + ";" + gone + ";;" + dir + ";" + b + ";\n");
  std::filesystem::remove(gone);
  Run([&](CSettingsDlg& dlg, fw::HeadlessDialogDriver& d, fw::DialogHandle h) {
    EXPECT_EQ(Rows(d, h), (std::vector<std::string>{"a.txt", "b.txt"}));
    EXPECT_EQ(Strings(dlg.m_files), (std::vector<std::string>{a, b}));
    d.PressEnter(h);
  });
  EXPECT_NE(Ini().find("Filez=" + a + ";" + b + ";\n"), std::string::npos) << Ini();
}

TEST_F(SettingsDlgTest, CancelAndEscapeWriteNothing) {
  WriteIni("Filez=" + Picture("a.txt") + ";\nRandom=False\nZoomLevel=100\n");
  const std::string before = Ini();
  for (bool escape : {false, true}) {
    dialogs.driver.QueueFileChoice(std::vector<CString>{CString(Picture("b.txt").c_str())});
    const INT_PTR result = Run([&](CSettingsDlg&, fw::HeadlessDialogDriver& d, fw::DialogHandle h) {
      d.Click(h, IDC_RANDOM);
      d.Type(h, IDC_ZOOMLEVEL, "5");
      d.Click(h, IDC_ADD);
      if (escape) d.PressEscape(h);
      else d.Click(h, IDCANCEL);
    });
    EXPECT_EQ(result, IDCANCEL);
    EXPECT_EQ(Ini(), before);
  }
}

TEST_F(SettingsDlgTest, OpeningLoadsEveryStoredValueIntoItsControl) {
  WriteIni("Random=true\nMaximize=TRUE\nShrink=False\nZoomEffect=False\nZooming=False\nZoomLevel=55\n"
           "FixedTime=True\nFixedTimeCount=77\nMargin=True\nTopMargin=1\nLeftMargin=2\nBottomMargin=3\n"
           "RightMargin=4\n");
  Run([&](CSettingsDlg&, fw::HeadlessDialogDriver& d, fw::DialogHandle h) {
    const std::pair<int, int> checks[] = {{IDC_RANDOM, 1},   {IDC_MAXIMIZE, 1}, {IDC_SHRINK, 0},
                                          {IDC_ZOOMEFFECT, 0}, {IDC_ZOOMING, 0}, {IDC_FIXEDTIME, 1},
                                          {IDC_MARGIN, 1}};
    for (auto [id, state] : checks) EXPECT_EQ(d.ControlState(h, id).check, state) << id;
    const std::pair<int, const char*> texts[] = {{IDC_ZOOMLEVEL, "55"}, {IDC_FIXEDTIMECOUNT, "77"},
                                                 {IDC_TOPMARGIN, "1"},  {IDC_LEFTMARGIN, "2"},
                                                 {IDC_BOTTOMMARGIN, "3"}, {IDC_RIGHTMARGIN, "4"}};
    for (auto [id, text] : texts) EXPECT_EQ(d.ControlState(h, id).text, text) << id;
    EXPECT_TRUE(d.Messages().empty());
    d.PressEscape(h);
  });
}

}  // namespace

// The list shows each file's title as code page 932 text, while the path that OK writes back is
// the file system's own bytes, so the file still opens at the next start.
TEST_F(SettingsDlgTest, AJapaneseFileNameShowsAsItselfAndIsWrittenBackUnchanged) {
  const std::string cat = Picture("\xE7\x8C\xAB\xE3\x81\xAE\xE7\xB5\xB5.txt");  // 猫の絵.txt
  WriteIni("Filez=" + cat + ";\n");
  Run([&](CSettingsDlg&, fw::HeadlessDialogDriver& d, fw::DialogHandle h) {
    EXPECT_EQ(Rows(d, h), (std::vector<std::string>{"\x94\x4C\x82\xCC\x8A\x47.txt"}));
    d.PressEnter(h);
  });
  EXPECT_NE(Ini().find("Filez=" + cat + ";\n"), std::string::npos) << Ini();
}

// The check boxes with control objects are written as checked only in exactly the checked state;
// Margin goes through m_bMargin, which holds whatever state the exchange read, so a box that
// reports the indeterminate state counts as on there (and enables the margin edits).
TEST_F(SettingsDlgTest, OnlyMarginTakesAnIndeterminateBoxAsOn) {
  Run([&](CSettingsDlg& dlg, fw::HeadlessDialogDriver& d, fw::DialogHandle h) {
    for (int id : {IDC_RANDOM, IDC_MAXIMIZE, IDC_FIXEDTIME, IDC_MARGIN}) d.SetCheck(h, id, BST_INDETERMINATE);
    d.Click(h, IDC_ZOOMEFFECT);  // a refresh that leaves the indeterminate boxes as they are
    EXPECT_EQ(dlg.m_bMargin, BST_INDETERMINATE);
    EXPECT_TRUE(d.ControlState(h, IDC_TOPMARGIN).enabled);
    EXPECT_TRUE(d.ControlState(h, IDC_SHRINK).enabled);  // Maximize is not "checked"
    EXPECT_FALSE(d.ControlState(h, IDC_FIXEDTIMECOUNT).enabled);
    d.PressEnter(h);
  });
  const std::string ini = Ini();
  EXPECT_NE(ini.find("Random=False\n"), std::string::npos) << ini;
  EXPECT_NE(ini.find("Maximize=False\n"), std::string::npos) << ini;
  EXPECT_NE(ini.find("FixedTime=False\n"), std::string::npos) << ini;
  EXPECT_NE(ini.find("Margin=True\n"), std::string::npos) << ini;
}
