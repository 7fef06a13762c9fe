// The settings dialog from the keyboard: Tab and Shift+Tab go round its usable controls.
#include "unit/settingsdlg_fixture.h"

namespace {

TEST_F(SettingsDlgTest, TabGoesRoundFromTheLastUsableControlToTheListAndShiftTabBack) {
  WriteIni("Filez=" + Picture("a.txt") +
           ";\nRandom=False\nMaximize=False\nShrink=True\nZoomEffect=True\nZooming=True\nZoomLevel=100\n"
           "FixedTime=False\nFixedTimeCount=50\nMargin=False\n");
  const INT_PTR result = Run([&](CSettingsDlg&, fw::HeadlessDialogDriver& d, fw::DialogHandle h) {
    ASSERT_EQ(d.FocusedItem(h), IDC_FILES);
    // Nothing selected: Delete, Up and Down disabled; Preview hidden; FixedTimeCount and the
    // margins disabled. Margin is the last usable control.
    const std::vector<int> forward = {IDC_ADD,      IDC_RANDOM,    IDC_MAXIMIZE, IDC_SHRINK, IDC_ZOOMEFFECT,
                                      IDC_ZOOMING,  IDC_ZOOMLEVEL, IDC_FIXEDTIME, IDOK,      IDCANCEL,
                                      IDC_MARGIN,   IDC_FILES};
    for (int expected : forward) {
      d.PressTab(h);
      EXPECT_EQ(d.FocusedItem(h), expected);
    }
    d.PressTab(h, true);
    EXPECT_EQ(d.FocusedItem(h), IDC_MARGIN) << "Shift+Tab from the first goes to the last";
    // Margin on: its edits follow it and the last of them is the last control now.
    d.Click(h, IDC_MARGIN);
    d.PressTab(h);
    EXPECT_EQ(d.FocusedItem(h), IDC_LEFTMARGIN);
    d.SetFocus(h, IDC_FILES);
    d.PressTab(h, true);
    EXPECT_EQ(d.FocusedItem(h), IDC_BOTTOMMARGIN);
    d.PressTab(h);
    EXPECT_EQ(d.FocusedItem(h), IDC_FILES);
    d.PressEscape(h);
  });
  EXPECT_EQ(result, IDCANCEL);
}

}  // namespace
