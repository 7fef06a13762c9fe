// Data exchange: unsigned number reading, check states, and the stop at the first failing field.
#include <gtest/gtest.h>

#include "framework/dlg/CButton.h"
#include "framework/dlg/CDataExchange.h"
#include "framework/dlg/CDialog.h"
#include "framework/dlg/CEdit.h"
#include "support/HeadlessDialogs.h"

namespace {

using fw::DialogItemKind;
namespace is = fw::item_style;

// The numbers in front are the control ids that DoDataExchange and the tests use, so they must
// change together. Ids 1 and 2 are those of IDOK and IDCANCEL, the results DoModal returns.
constexpr fw::DialogItemTemplate kItems[] = {
    {20, DialogItemKind::AutoCheckBox, "Flag", 5, 5, 50, 10, is::kTabStop},
    {10, DialogItemKind::Edit, "", 5, 20, 30, 12, is::kTabStop | is::kBorder},
    {11, DialogItemKind::Edit, "", 5, 35, 30, 12, is::kTabStop | is::kBorder},
    {12, DialogItemKind::Edit, "", 5, 50, 30, 12, is::kTabStop | is::kBorder},
    {1, DialogItemKind::DefPushButton, "OK", 5, 70, 40, 14, is::kTabStop},
    {2, DialogItemKind::PushButton, "Cancel", 50, 70, 40, 14, is::kTabStop},
};
constexpr fw::DialogTemplate kTemplate = {
    900, "Test", 0, 0, 100, 90, fw::dialog_style::kPopup | fw::dialog_style::kCaption, 10, "Sans", kItems};

class ValuesDlg : public CDialog {
public:
  ValuesDlg() : CDialog(kTemplate) {}
  BOOL m_bFlag = 0;
  // The zeros matter: m_nA and m_nB start below their minimum of 1, so reading the untouched
  // controls back fails, while 0 is allowed for m_nC.
  UINT m_nA = 0, m_nB = 0, m_nC = 0;

protected:
  // The order of these calls is what the tests check. Each range check directly follows the
  // exchange of its own field, and a failure ends the run there: when field 11 fails, the flag and
  // m_nA are already new, while m_nC is still old.
  void DoDataExchange(CDataExchange* pDX) override {
    DDX_Check(pDX, 20, m_bFlag);
    DDX_Text(pDX, 10, m_nA);
    DDV_MinMaxUInt(pDX, m_nA, 1, 999);
    DDX_Text(pDX, 11, m_nB);
    DDV_MinMaxUInt(pDX, m_nB, 1, 9999);
    DDX_Text(pDX, 12, m_nC);
    DDV_MinMaxUInt(pDX, m_nC, 0, 100);
  }
};

TEST(ParseUnsignedField, AcceptsDigitsWithSurroundingBlanksOnly) {
  struct Case {
    const char* text;
    bool ok;
    UINT value;
  };
  const Case cases[] = {
      {"0", true, 0},           {"42", true, 42},         {"  42  ", true, 42},
      {"\t7\t", true, 7},       {"007", true, 7},         {"4294967295", true, 4294967295u},
      {"4294967296", false, 0}, {"99999999999999999999", false, 0},
      {"", false, 0},           {"   ", false, 0},        {"-1", false, 0},
      {"+1", false, 0},         {"1a", false, 0},         {"a1", false, 0},
      {"1 2", false, 0},        {"0x10", false, 0},       {"1.5", false, 0},
  };
  for (const Case& c : cases) {
    // A marker value, to show that a refused text leaves the output untouched.
    UINT v = 12345;
    EXPECT_EQ(fw::ParseUnsignedField(c.text, &v), c.ok) << '"' << c.text << '"';
    EXPECT_EQ(v, c.ok ? c.value : 12345u) << '"' << c.text << '"';
  }
}

class DdxTest : public ::testing::Test {
protected:
  // Declared before the reference to its driver and before the dialog, so it is built first and
  // destroyed last.
  HeadlessDialogs dialogs;
  fw::HeadlessDialogDriver& d = dialogs.driver;
  ValuesDlg dlg;

  // Runs the dialog with `body` as the user's session, then closes it.
  void Run(const std::function<void(fw::DialogHandle)>& body) {
    // The script runs inside DoModal, so capturing body by reference is enough. An ASSERT failing
    // in body returns from body alone, and Escape still closes the dialog. Escape also works while
    // fields hold refused values, which Enter would not.
    d.SetScript([&](fw::HeadlessDialogDriver& drv, fw::DialogHandle h) {
      body(h);
      drv.PressEscape(h);
    });
    EXPECT_EQ(dlg.DoModal(), IDCANCEL);
  }
};

TEST_F(DdxTest, ValuesToControlsShowUnsignedDecimalAndCheckState) {
  dlg.m_bFlag = 1;
  dlg.m_nA = 5;
  // Far above the limit of 9999 for this field, yet it is shown as it is: the range does not hold
  // back values on their way to the controls.
  dlg.m_nB = static_cast<UINT>(-1);  // a stored -1
  dlg.m_nC = 0;
  Run([&](fw::DialogHandle h) {
    EXPECT_EQ(d.ControlState(h, 20).check, BST_CHECKED);
    EXPECT_EQ(d.ControlState(h, 10).text, "5");
    EXPECT_EQ(d.ControlState(h, 11).text, "4294967295");
    EXPECT_EQ(d.ControlState(h, 12).text, "0");
  });
}

TEST_F(DdxTest, CheckReadsTheBoxStateItself) {
  // UpdateData(TRUE) reads all the fields, not just the box, so the two numbers need values in
  // range or each call would return FALSE.
  dlg.m_nA = dlg.m_nB = 1;
  Run([&](fw::DialogHandle h) {
    const std::pair<int, BOOL> states[] = {{BST_CHECKED, 1}, {BST_UNCHECKED, 0}, {BST_INDETERMINATE, 2}};
    for (auto [state, expected] : states) {
      d.SetCheck(h, 20, state);
      EXPECT_TRUE(dlg.UpdateData(TRUE));
      EXPECT_EQ(dlg.m_bFlag, expected) << state;
    }
  });
}

TEST_F(DdxTest, CheckShowsTheValueAsTheBoxState) {
  dlg.m_nA = dlg.m_nB = 1;
  Run([&](fw::DialogHandle h) {
    // Only 1 and 2 have a state of their own. Other nonzero values, such as 7 and -1, do not count
    // as checked.
    const std::pair<BOOL, int> values[] = {{0, BST_UNCHECKED}, {1, BST_CHECKED}, {2, BST_INDETERMINATE}, {7, BST_UNCHECKED}, {-1, BST_UNCHECKED}};
    for (auto [value, state] : values) {
      dlg.m_bFlag = value;
      EXPECT_TRUE(dlg.UpdateData(FALSE));
      EXPECT_EQ(d.ControlState(h, 20).check, state) << value;
    }
  });
}

TEST_F(DdxTest, NotANumberStopsTheExchangeThereWithOneMessageAndFocus) {
  Run([&](fw::DialogHandle h) {
    d.SetCheck(h, 20, BST_CHECKED);
    d.SetItemText(h, 10, "5");
    d.SetItemText(h, 11, "12x");
    // Valid text behind the failing field, so an unchanged m_nC proves that the exchange never got
    // there.
    d.SetItemText(h, 12, "7");
    // Drops earlier messages so that the count below covers this one exchange.
    d.ClearMessages();
    EXPECT_FALSE(dlg.UpdateData(TRUE));
    EXPECT_EQ(dlg.m_bFlag, 1);
    EXPECT_EQ(dlg.m_nA, 5u);   // before the failure: updated
    EXPECT_EQ(dlg.m_nB, 0u);   // the failing field keeps its value
    EXPECT_EQ(dlg.m_nC, 0u);   // after it: not reached
    ASSERT_EQ(d.Messages().size(), 1u);
    EXPECT_NE(d.Messages()[0].text.Find("whole number"), -1);
    EXPECT_EQ(d.Messages()[0].owner, h);
    EXPECT_EQ(d.FocusedItem(h), 11);
  });
}

TEST_F(DdxTest, OutOfRangeStoresTheNumberAndStops) {
  Run([&](fw::DialogHandle h) {
    d.SetItemText(h, 10, "1000");
    d.SetItemText(h, 11, "3");
    d.ClearMessages();
    // A FALSE result does not mean the members are unchanged: the number is stored before its
    // range is checked, so a caller must not use the members after a failure.
    EXPECT_FALSE(dlg.UpdateData(TRUE));
    EXPECT_EQ(dlg.m_nA, 1000u);  // stored, then refused
    EXPECT_EQ(dlg.m_nB, 0u);
    ASSERT_EQ(d.Messages().size(), 1u);
    EXPECT_NE(d.Messages()[0].text.Find("from 1 to 999"), -1);
    EXPECT_EQ(d.FocusedItem(h), 10);
  });
}

TEST_F(DdxTest, RangeLimitsAreInclusive) {
  Run([&](fw::DialogHandle h) {
    // The first two rows sit on the lower and upper limits. Each refused row has one field a
    // single step outside: 0 under 1, 10000 over 9999, 101 over 100.
    const std::tuple<const char*, const char*, const char*, bool> cases[] = {
        {"1", "1", "0", true},      {"999", "9999", "100", true}, {"0", "1", "0", false},
        {"1", "10000", "0", false}, {"1", "1", "101", false},
    };
    for (auto [a, b, c, ok] : cases) {
      d.SetItemText(h, 10, a);
      d.SetItemText(h, 11, b);
      d.SetItemText(h, 12, c);
      EXPECT_EQ(dlg.UpdateData(TRUE), ok ? TRUE : FALSE) << a << ' ' << b << ' ' << c;
    }
  });
}

// Sets its own script in place of Run, because here Enter has to close the dialog and the result
// is IDOK.
TEST_F(DdxTest, OkIsRefusedWhileAFieldFailsAndClosesOnceItIsCorrected) {
  d.SetScript([&](fw::HeadlessDialogDriver& drv, fw::DialogHandle h) {
    drv.Type(h, 10, "0");
    drv.PressEnter(h);
    EXPECT_TRUE(drv.IsOpen(h));
    EXPECT_EQ(drv.FocusedItem(h), 10);
    drv.Type(h, 10, "9");
    // Field 11 still held 0 and would have failed next. Field 12 can stay at 0.
    drv.Type(h, 11, "9");
    drv.PressEnter(h);
    EXPECT_FALSE(drv.IsOpen(h));
  });
  EXPECT_EQ(dlg.DoModal(), IDOK);
  EXPECT_EQ(dlg.m_nA, 9u);
  // The first Enter stopped at field 10, so the bad field 11 added no message, and the second
  // Enter passed without one.
  EXPECT_EQ(d.Messages().size(), 1u);
}

}  // namespace
