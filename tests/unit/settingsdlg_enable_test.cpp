// Which controls the settings dialog enables, from the check boxes and the selection.
#include "unit/settingsdlg_fixture.h"

namespace {

// Opens the settings dialog on a prepared ini file and checks which controls are enabled, first as
// stored and then after clicks and selection changes. The option controls depend on the check
// boxes, the list buttons on the selected row. A session reads control states from the driver
// while the dialog is shown and must close it itself before Run can return a normal result.
bool Enabled(fw::HeadlessDialogDriver& d, fw::DialogHandle h, int id) { return d.ControlState(h, id).enabled; }
const char* Bool(bool b) { return b ? "True" : "False"; }

TEST_F(SettingsDlgTest, OptionEnablesFollowTheStoredChecks) {
  // Each bit stands for one check box, so the loop covers all sixteen combinations. With bits = 3,
  // Maximize and Zooming are on, and the zoom level is disabled although Zooming is checked.
  for (int bits = 0; bits < 16; ++bits) {
    const bool maximize = bits & 1, zooming = bits & 2, fixedTime = bits & 4, margin = bits & 8;
    WriteIni(std::string("Maximize=") + Bool(maximize) + "\nZooming=" + Bool(zooming) + "\nFixedTime=" +
             Bool(fixedTime) + "\nMargin=" + Bool(margin) + "\n");
    Run([&](CSettingsDlg&, fw::HeadlessDialogDriver& d, fw::DialogHandle h) {
      SCOPED_TRACE(bits);
      EXPECT_EQ(Enabled(d, h, IDC_SHRINK), !maximize);
      EXPECT_EQ(Enabled(d, h, IDC_ZOOMEFFECT), !maximize);
      EXPECT_EQ(Enabled(d, h, IDC_ZOOMING), !maximize);
      EXPECT_EQ(Enabled(d, h, IDC_ZOOMLEVEL), zooming && !maximize);
      EXPECT_EQ(Enabled(d, h, IDC_FIXEDTIMECOUNT), fixedTime);
      for (int id : {IDC_LEFTMARGIN, IDC_TOPMARGIN, IDC_RIGHTMARGIN, IDC_BOTTOMMARGIN})
        EXPECT_EQ(Enabled(d, h, id), margin) << id;
      // Never disabled by the refresh.
      for (int id : {IDC_RANDOM, IDC_MAXIMIZE, IDC_FIXEDTIME, IDC_MARGIN, IDC_ADD, IDOK, IDCANCEL})
        EXPECT_TRUE(Enabled(d, h, id)) << id;
      d.PressEscape(h);
    });
  }
}

TEST_F(SettingsDlgTest, ClickingAnOptionRefreshesTheEnables) {
  WriteIni("Maximize=False\nZooming=True\nFixedTime=False\nMargin=False\n");
  Run([&](CSettingsDlg& dlg, fw::HeadlessDialogDriver& d, fw::DialogHandle h) {
    d.Click(h, IDC_MAXIMIZE);
    EXPECT_FALSE(Enabled(d, h, IDC_SHRINK));
    EXPECT_FALSE(Enabled(d, h, IDC_ZOOMLEVEL));
    // Maximize only disables Zooming and doesn't uncheck it, so the zoom level is usable again as
    // soon as Maximize goes off.
    d.Click(h, IDC_MAXIMIZE);
    EXPECT_TRUE(Enabled(d, h, IDC_SHRINK));
    EXPECT_TRUE(Enabled(d, h, IDC_ZOOMLEVEL));
    d.Click(h, IDC_ZOOMING);
    EXPECT_FALSE(Enabled(d, h, IDC_ZOOMLEVEL));
    d.Click(h, IDC_FIXEDTIME);
    EXPECT_TRUE(Enabled(d, h, IDC_FIXEDTIMECOUNT));
    d.Click(h, IDC_MARGIN);  // known only through m_bMargin, which the refresh has just read
    EXPECT_TRUE(dlg.m_bMargin);
    EXPECT_TRUE(Enabled(d, h, IDC_TOPMARGIN));
    EXPECT_TRUE(Enabled(d, h, IDC_BOTTOMMARGIN));
    d.PressEscape(h);
  });
}

TEST_F(SettingsDlgTest, OnlyTheCheckedStateCountsAsChecked) {
  WriteIni("Zooming=True\nFixedTime=True\n");
  Run([&](CSettingsDlg&, fw::HeadlessDialogDriver& d, fw::DialogHandle h) {
    // BST_INDETERMINATE is 2, so a plain test for nonzero would take it for checked. FixedTime was
    // stored as True, which means its edit can only be disabled below if the refresh read the new
    // state.
    d.SetCheck(h, IDC_MAXIMIZE, BST_INDETERMINATE);
    d.SetCheck(h, IDC_FIXEDTIME, BST_INDETERMINATE);
    d.Click(h, IDC_RANDOM);  // any refresh
    EXPECT_TRUE(Enabled(d, h, IDC_SHRINK));
    EXPECT_TRUE(Enabled(d, h, IDC_ZOOMLEVEL));
    EXPECT_FALSE(Enabled(d, h, IDC_FIXEDTIMECOUNT));
    d.PressEscape(h);
  });
}

TEST_F(SettingsDlgTest, ListButtonsFollowTheSelection) {
  WriteIni("Filez=" + Picture("a.txt") + ";" + Picture("b.txt") + ";" + Picture("c.txt") + ";\n");
  Run([&](CSettingsDlg& dlg, fw::HeadlessDialogDriver& d, fw::DialogHandle h) {
    struct Case {
      int row;
      bool del, up, down;
    };
    // With three rows, row 0 has nothing above it and row 2 nothing below it; -1 means no
    // selection and disables all the list buttons.
    const Case cases[] = {{-1, false, false, false}, {0, true, false, true}, {1, true, true, true}, {2, true, true, false}};
    // At open nothing is selected.
    EXPECT_EQ(dlg.m_nSel, -1);
    for (const Case& c : cases) {
      // Selecting a row is enough to update m_nSel and the buttons; no click on another control is
      // needed.
      d.SelectRow(h, IDC_FILES, c.row);
      SCOPED_TRACE(c.row);
      EXPECT_EQ(dlg.m_nSel, c.row);
      EXPECT_EQ(d.ControlState(h, IDC_FILES).curSel, c.row);
      EXPECT_EQ(Enabled(d, h, IDC_DELETE), c.del);
      EXPECT_EQ(Enabled(d, h, IDC_PREVIEW), c.del);
      EXPECT_EQ(Enabled(d, h, IDC_UP), c.up);
      EXPECT_EQ(Enabled(d, h, IDC_DOWN), c.down);
      EXPECT_FALSE(d.ControlState(h, IDC_PREVIEW).visible) << "Preview stays hidden";
    }
    d.PressEscape(h);
  });
}

TEST_F(SettingsDlgTest, WithOneEntrySelectedNeitherUpNorDown) {
  WriteIni("Filez=" + Picture("a.txt") + ";\n");
  Run([&](CSettingsDlg&, fw::HeadlessDialogDriver& d, fw::DialogHandle h) {
    // Row 0 is both the first and the last entry here, so both limits apply at once.
    d.SelectRow(h, IDC_FILES, 0);
    EXPECT_TRUE(Enabled(d, h, IDC_DELETE));
    EXPECT_FALSE(Enabled(d, h, IDC_UP));
    EXPECT_FALSE(Enabled(d, h, IDC_DOWN));
    d.PressEscape(h);
  });
}

}  // namespace
