// Which controls the settings dialog enables, from the check boxes and the selection.
#include "unit/settingsdlg_fixture.h"

namespace {

// Checks how the settings dialog enables its controls. Each test stores a settings text, opens the
// dialog and looks at the control states from inside the session, while the dialog is shown.
// Changes reach the controls through a refresh, which runs at open and after clicks and selection
// changes. Every session ends with Escape.
bool Enabled(fw::HeadlessDialogDriver& d, fw::DialogHandle h, int id) { return d.ControlState(h, id).enabled; }
const char* Bool(bool b) { return b ? "True" : "False"; }

TEST_F(SettingsDlgTest, OptionEnablesFollowTheStoredChecks) {
  // Each bit stands for one check box, which covers all 16 combinations. With 5, for example,
  // maximize and fixed time are on: the three zoom and shrink boxes and the zoom level are
  // disabled, the fixed time count is enabled, and the margins are disabled.
  for (int bits = 0; bits < 16; ++bits) {
    const bool maximize = bits & 1, zooming = bits & 2, fixedTime = bits & 4, margin = bits & 8;
    WriteIni(std::string("Maximize=") + Bool(maximize) + "\nZooming=" + Bool(zooming) + "\nFixedTime=" +
             Bool(fixedTime) + "\nMargin=" + Bool(margin) + "\n");
    Run([&](CSettingsDlg&, fw::HeadlessDialogDriver& d, fw::DialogHandle h) {
      SCOPED_TRACE(bits);
      EXPECT_EQ(Enabled(d, h, ids::kShrink), !maximize);
      EXPECT_EQ(Enabled(d, h, ids::kZoomEffect), !maximize);
      EXPECT_EQ(Enabled(d, h, ids::kZooming), !maximize);
      // The only control that depends on two boxes: maximize disables it even while zooming stays
      // checked.
      EXPECT_EQ(Enabled(d, h, ids::kZoomLevel), zooming && !maximize);
      EXPECT_EQ(Enabled(d, h, ids::kFixedTimeCount), fixedTime);
      for (int id : {ids::kLeftMargin, ids::kTopMargin, ids::kRightMargin, ids::kBottomMargin})
        EXPECT_EQ(Enabled(d, h, id), margin) << id;
      // Never disabled by the refresh.
      for (int id : {ids::kRandom, ids::kMaximize, ids::kFixedTime, ids::kMargin, ids::kAdd, IDOK, IDCANCEL})
        EXPECT_TRUE(Enabled(d, h, id)) << id;
      d.PressEscape(h);
    });
  }
}

TEST_F(SettingsDlgTest, ClickingAnOptionRefreshesTheEnables) {
  WriteIni("Maximize=False\nZooming=True\nFixedTime=False\nMargin=False\n");
  Run([&](CSettingsDlg& dlg, fw::HeadlessDialogDriver& d, fw::DialogHandle h) {
    d.Click(h, ids::kMaximize);
    EXPECT_FALSE(Enabled(d, h, ids::kShrink));
    EXPECT_FALSE(Enabled(d, h, ids::kZoomLevel));
    // The second click unchecks maximize again. Zooming kept its check in the meantime, so the
    // zoom level comes back without a click of its own.
    d.Click(h, ids::kMaximize);
    EXPECT_TRUE(Enabled(d, h, ids::kShrink));
    EXPECT_TRUE(Enabled(d, h, ids::kZoomLevel));
    d.Click(h, ids::kZooming);
    EXPECT_FALSE(Enabled(d, h, ids::kZoomLevel));
    d.Click(h, ids::kFixedTime);
    EXPECT_TRUE(Enabled(d, h, ids::kFixedTimeCount));
    d.Click(h, ids::kMargin);  // known only through m_bMargin, which the refresh has just read
    EXPECT_TRUE(dlg.m_bMargin);
    EXPECT_TRUE(Enabled(d, h, ids::kTopMargin));
    EXPECT_TRUE(Enabled(d, h, ids::kBottomMargin));
    d.PressEscape(h);
  });
}

// A box in the third state counts as not checked. Maximize in that state leaves shrink enabled,
// and fixed time, stored as checked, loses its count field when it changes to that state.
TEST_F(SettingsDlgTest, OnlyTheCheckedStateCountsAsChecked) {
  WriteIni("Zooming=True\nFixedTime=True\n");
  Run([&](CSettingsDlg&, fw::HeadlessDialogDriver& d, fw::DialogHandle h) {
    // Setting the state directly does not refresh the dialog, hence the click on another box
    // below.
    d.SetCheck(h, ids::kMaximize, BST_INDETERMINATE);
    d.SetCheck(h, ids::kFixedTime, BST_INDETERMINATE);
    d.Click(h, ids::kRandom);  // any refresh
    EXPECT_TRUE(Enabled(d, h, ids::kShrink));
    EXPECT_TRUE(Enabled(d, h, ids::kZoomLevel));
    EXPECT_FALSE(Enabled(d, h, ids::kFixedTimeCount));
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
    // With three entries, row 0 has nothing above it and row 2 nothing below it, so each loses one
    // move button. Without a selection all the buttons are off.
    const Case cases[] = {{-1, false, false, false}, {0, true, false, true}, {1, true, true, true}, {2, true, true, false}};
    // At open nothing is selected.
    EXPECT_EQ(dlg.m_nSel, -1);
    for (const Case& c : cases) {
      d.SelectRow(h, ids::kFiles, c.row);
      SCOPED_TRACE(c.row);
      EXPECT_EQ(dlg.m_nSel, c.row);
      EXPECT_EQ(d.ControlState(h, ids::kFiles).curSel, c.row);
      EXPECT_EQ(Enabled(d, h, ids::kDelete), c.del);
      EXPECT_EQ(Enabled(d, h, ids::kPreview), c.del);
      EXPECT_EQ(Enabled(d, h, ids::kUp), c.up);
      EXPECT_EQ(Enabled(d, h, ids::kDown), c.down);
      EXPECT_FALSE(d.ControlState(h, ids::kPreview).visible) << "Preview stays hidden";
    }
    d.PressEscape(h);
  });
}

// A single entry is first and last at once, so both limits apply together.
TEST_F(SettingsDlgTest, WithOneEntrySelectedNeitherUpNorDown) {
  WriteIni("Filez=" + Picture("a.txt") + ";\n");
  Run([&](CSettingsDlg&, fw::HeadlessDialogDriver& d, fw::DialogHandle h) {
    d.SelectRow(h, ids::kFiles, 0);
    EXPECT_TRUE(Enabled(d, h, ids::kDelete));
    EXPECT_FALSE(Enabled(d, h, ids::kUp));
    EXPECT_FALSE(Enabled(d, h, ids::kDown));
    d.PressEscape(h);
  });
}

}  // namespace
