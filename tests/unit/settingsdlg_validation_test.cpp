// The settings dialog's field validation: at open, at every refresh and on OK.
#include "unit/settingsdlg_fixture.h"

namespace {

// Maximize=True is stored so that the zoom edit is disabled from the start, which shows that
// validation does not depend on a field being enabled.
TEST_F(SettingsDlgTest, ZoomLevelZeroIsReportedAtOpenAndAtEveryRefreshAndBlocksOk) {
  WriteIni("Filez=" + Picture("a.txt") + ";\nZoomLevel=0\nMaximize=True\n");
  const std::string before = Ini();
  const INT_PTR result = Run([&](CSettingsDlg& dlg, fw::HeadlessDialogDriver& d, fw::DialogHandle h) {
    // An assertion rather than an expectation, as the lines below index the first message.
    ASSERT_EQ(d.Messages().size(), 1u) << "the first refresh validates";
    EXPECT_NE(d.Messages()[0].text.Find("from 1 to 999"), -1);
    EXPECT_EQ(d.Messages()[0].owner, h);
    // Once initialised, the framework puts the focus on the first tab stop, as the platform does.
    EXPECT_EQ(d.FocusedItem(h), IDC_FILES);
    EXPECT_FALSE(d.ControlState(h, IDC_ZOOMLEVEL).enabled) << "disabled, yet validated";

    d.Click(h, IDC_RANDOM);
    d.SelectRow(h, IDC_FILES, 0);
    // One message from opening, one from the click and one from the selection; the refused OK
    // below brings the fourth.
    EXPECT_EQ(d.Messages().size(), 3u) << "every option click and selection change";
    EXPECT_EQ(dlg.m_nSel, 0) << "the refresh goes on after the message";
    EXPECT_TRUE(d.ControlState(h, IDC_DELETE).enabled);

    d.PressEnter(h);
    EXPECT_TRUE(d.IsOpen(h)) << "OK refused";
    EXPECT_EQ(d.Messages().size(), 4u);
    EXPECT_EQ(Ini(), before) << "nothing written";

    // The way out: Maximize off enables the edit, then a valid value.
    d.Click(h, IDC_MAXIMIZE);
    EXPECT_TRUE(d.ControlState(h, IDC_ZOOMLEVEL).enabled);
    d.Type(h, IDC_ZOOMLEVEL, "120");
    // Drops the messages gathered so far, so that the empty check below speaks for the last OK
    // alone.
    d.ClearMessages();
    d.PressEnter(h);
    EXPECT_FALSE(d.IsOpen(h));
    EXPECT_TRUE(d.Messages().empty());
  });
  EXPECT_EQ(result, IDOK);
  EXPECT_NE(Ini().find("ZoomLevel=120\n"), std::string::npos);
}

// The numbers are 32-bit unsigned, so -1 becomes 2^32 - 1 = 4294967295 and -16 becomes 2^32 - 16 =
// 4294967280. Both are out of range, yet only the first field in the exchange is reported.
TEST_F(SettingsDlgTest, ANegativeStoredNumberShowsAsItsUnsignedFormAndFails) {
  WriteIni("FixedTimeCount=-1\nTopMargin=-16\n");
  Run([&](CSettingsDlg& dlg, fw::HeadlessDialogDriver& d, fw::DialogHandle h) {
    EXPECT_EQ(d.ControlState(h, IDC_FIXEDTIMECOUNT).text, "4294967295");
    EXPECT_EQ(d.ControlState(h, IDC_TOPMARGIN).text, "4294967280");
    EXPECT_EQ(dlg.m_nFixedTimeCount, 4294967295u);
    ASSERT_EQ(d.Messages().size(), 1u) << "the exchange stops at the first failing field";
    EXPECT_NE(d.Messages()[0].text.Find("from 1 to 9999"), -1);
    d.Click(h, IDC_RANDOM);
    EXPECT_EQ(d.FocusedItem(h), IDC_FIXEDTIMECOUNT) << "a refresh leaves the focus on the failing field";
    d.PressEscape(h);
  });
}

TEST_F(SettingsDlgTest, TextThatIsNoNumberIsRefusedOnOkWithItsOwnMessage) {
  WriteIni("Random=True\n");
  const std::string before = Ini();
  Run([&](CSettingsDlg& dlg, fw::HeadlessDialogDriver& d, fw::DialogHandle h) {
    EXPECT_TRUE(d.Messages().empty()) << "defaults are all valid";
    // Turns the margin on while its values are still the valid defaults, so this refresh adds no
    // message to the count below.
    d.Click(h, IDC_MARGIN);
    d.Type(h, IDC_LEFTMARGIN, "12px");
    d.Type(h, IDC_BOTTOMMARGIN, "-3");
    d.PressEnter(h);
    EXPECT_TRUE(d.IsOpen(h));
    ASSERT_EQ(d.Messages().size(), 1u);
    EXPECT_NE(d.Messages()[0].text.Find("whole number"), -1);
    // A range message reads "from 1 to ...", so the missing "from" shows that the text failed as a
    // number before any range was checked.
    EXPECT_EQ(d.Messages()[0].text.Find("from"), -1);
    // Bottom comes before left in the exchange.
    EXPECT_EQ(d.FocusedItem(h), IDC_BOTTOMMARGIN);
    // Still the default: text that cannot be read as a number leaves the member alone, whereas a
    // number out of range is stored before it is refused.
    EXPECT_EQ(dlg.m_nBottomMargin, 16u);
    d.PressEscape(h);
  });
  EXPECT_EQ(Ini(), before);
}

// The zoom level, the fixed time count and the top margin are exchanged in that order; 300 passes,
// 0 fails its range of 1 to 9999, and 40 is never reached.
TEST_F(SettingsDlgTest, ValuesBeforeTheFailingFieldAreUpdatedAndThoseAfterAreNot) {
  Run([&](CSettingsDlg& dlg, fw::HeadlessDialogDriver& d, fw::DialogHandle h) {
    d.Click(h, IDC_FIXEDTIME);
    d.Click(h, IDC_MARGIN);
    d.Type(h, IDC_ZOOMLEVEL, "300");
    d.Type(h, IDC_FIXEDTIMECOUNT, "0");
    d.Type(h, IDC_TOPMARGIN, "40");
    // Typing alone does not update the members; the exchange that this click sets off reads the
    // edits.
    d.Click(h, IDC_RANDOM);  // a refresh
    EXPECT_EQ(dlg.m_bRandom, TRUE);
    EXPECT_EQ(dlg.m_nZoomLevel, 300u);
    EXPECT_EQ(dlg.m_nFixedTimeCount, 0u) << "range failure: already stored";
    EXPECT_EQ(dlg.m_nTopMargin, 16u) << "after the failure: not updated";
    d.PressEscape(h);
  });
}

}  // namespace
