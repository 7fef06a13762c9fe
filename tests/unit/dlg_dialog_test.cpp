// Modal dialogs: initial focus, message-map dispatch through the class chain, OK/Cancel/Enter/
// Escape, list boxes and the file-open dialog.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "framework/dlg/CDialog.h"
#include "framework/dlg/CFileDialog.h"
#include "framework/dlg/CListBox.h"
#include "support/HeadlessDialogs.h"

namespace {

using fw::DialogItemKind;
namespace is = fw::item_style;

// Runs dialogs without a screen. A HeadlessDialogs object supplies the back end, SetScript stores
// a lambda, and DoModal calls it with the open dialog's handle so that it can click, press keys
// and inspect controls. Each script ends with Escape or Enter, which closes the dialog, and the
// test then checks DoModal's result or what the handlers recorded. The file dialog tests queue the
// user's choice instead of a script.
constexpr fw::DialogItemTemplate kItems[] = {
    {fw::kNoItemId, DialogItemKind::Static, "Label", 5, 5, 50, 10, 0},
    {30, DialogItemKind::PushButton, "Hidden", 5, 15, 40, 14, is::kTabStop | is::kHidden},
    {31, DialogItemKind::ListBox, "", 5, 30, 80, 40, is::kTabStop | is::kNotify},
    {32, DialogItemKind::PushButton, "Base", 5, 75, 40, 14, is::kTabStop},
    {33, DialogItemKind::PushButton, "Derived", 50, 75, 40, 14, is::kTabStop},
    {1, DialogItemKind::DefPushButton, "OK", 5, 95, 40, 14, is::kTabStop},
    {2, DialogItemKind::PushButton, "Cancel", 50, 95, 40, 14, is::kTabStop},
};
// The order of the items is the tab order that the tests rely on: 30 (hidden), 31, 32, 33, 1, 2.
// Moving an item or changing its style changes the focus ids expected below.
constexpr fw::DialogTemplate kTemplate = {
    901, "Test", 0, 0, 100, 120, fw::dialog_style::kPopup, 10, "Sans", kItems};

class BaseDlg : public CDialog {
public:
  BaseDlg() : CDialog(kTemplate) {}
  // Handlers append their names here in the order they run, so a test can check both which ones
  // ran and in what sequence.
  std::vector<std::string> calls;

protected:
  void OnBase() { calls.push_back("base"); }
  void OnList() { calls.push_back("list"); }
  DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(BaseDlg, CDialog)
  ON_BN_CLICKED(32, OnBase)
  ON_LBN_SELCHANGE(31, OnList)
END_MESSAGE_MAP()

class DerivedDlg : public BaseDlg {
protected:
  void OnDerived() { calls.push_back("derived"); }
  // Reached as a virtual call, with no entry in the message map. It must pass the call on to the
  // base class, which ends the dialog with IDCANCEL; recording alone would leave the dialog open.
  void OnCancel() override {
    calls.push_back("cancel");
    BaseDlg::OnCancel();
  }
  DECLARE_MESSAGE_MAP()
};

// Naming BaseDlg as the parent links the two maps: a click on 32 has no entry here and is looked
// up in BaseDlg's map next.
BEGIN_MESSAGE_MAP(DerivedDlg, BaseDlg)
  ON_BN_CLICKED(33, OnDerived)
END_MESSAGE_MAP()

TEST(Dialog, DispatchesThroughTheClassChainAndEndsOnEscape) {
  HeadlessDialogs dialogs;
  DerivedDlg dlg;
  dialogs.driver.SetScript([](fw::HeadlessDialogDriver& d, fw::DialogHandle h) {
    d.Click(h, 33);
    d.Click(h, 32);
    // The list starts empty, so it needs a row before the user's selection can be played and reach
    // OnList.
    d.ListAddString(h, 31, "row");
    d.SelectRow(h, 31, 0);
    d.Click(h, 30);  // hidden: the user cannot press it
    d.PressEscape(h);
  });
  EXPECT_EQ(dlg.DoModal(), IDCANCEL);
  EXPECT_EQ(dlg.calls, (std::vector<std::string>{"derived", "base", "list", "cancel"}));
}

TEST(Dialog, FirstEnabledVisibleTabStopGetsTheFocusAndEnterIsOk) {
  HeadlessDialogs dialogs;
  BaseDlg dlg;
  dialogs.driver.SetScript([](fw::HeadlessDialogDriver& d, fw::DialogHandle h) {
    EXPECT_EQ(d.FocusedItem(h), 31);  // 30 is hidden
    // The focus is on the list box, not on a button, so Enter goes to the default button, id 1,
    // and DoModal returns IDOK.
    d.PressEnter(h);
  });
  EXPECT_EQ(dlg.DoModal(), IDOK);
}

// Enter presses the template's default button, whatever its id, and nothing while that button
// is disabled or hidden.
constexpr fw::DialogItemTemplate kApplyItems[] = {
    {41, DialogItemKind::DefPushButton, "Apply", 5, 20, 40, 14, is::kTabStop},
};
// Has no item with id 1 or 2, so Enter cannot end this dialog by way of OK, and Escape must give
// IDCANCEL without a Cancel button to press.
constexpr fw::DialogTemplate kApplyTemplate = {902, "Apply", 0, 0, 100, 40, 0, 10, "Sans", kApplyItems};

struct ApplyDlg : CDialog {
  ApplyDlg() : CDialog(kApplyTemplate) {}
  void OnApply() { ++applied; }
  int applied = 0;
  DECLARE_MESSAGE_MAP()
};
BEGIN_MESSAGE_MAP(ApplyDlg, CDialog)
  ON_BN_CLICKED(41, OnApply)
END_MESSAGE_MAP()

TEST(Dialog, EnterPressesTheDefaultButtonOnlyWhileItCanBePressed) {
  HeadlessDialogs dialogs;
  ApplyDlg dlg;
  dialogs.driver.SetScript([&](fw::HeadlessDialogDriver& d, fw::DialogHandle h) {
    d.PressEnter(h);
    EXPECT_EQ(dlg.applied, 1);
    EXPECT_TRUE(d.IsOpen(h));  // the default button is not OK here
    d.EnableItem(h, 41, false);
    d.PressEnter(h);
    // Enabled again before it is hidden, so that each of the two ignored Enter presses has just
    // one reason to be ignored.
    d.EnableItem(h, 41, true);
    d.ShowItem(h, 41, false);
    d.PressEnter(h);
    EXPECT_EQ(dlg.applied, 1);
    d.ShowItem(h, 41, true);
    d.PressEnter(h);
    EXPECT_EQ(dlg.applied, 2);
    d.PressEscape(h);
  });
  EXPECT_EQ(dlg.DoModal(), IDCANCEL);
  EXPECT_EQ(kApplyTemplate.DefaultButtonId(), 41);
  EXPECT_EQ(kTemplate.DefaultButtonId(), IDOK);
}

// Creates no HeadlessDialogs object, so DoModal has nothing to run on and returns -1, which is
// neither IDOK nor IDCANCEL. This relies on no back end being left over from earlier tests in the
// same process.
TEST(Dialog, WithoutABackEndDoModalFails) {
  BaseDlg dlg;
  EXPECT_EQ(dlg.DoModal(), -1);
}

TEST(Dialog, ControlsOfTheDialogAreReachableByIdOnlyWhileItRuns) {
  HeadlessDialogs dialogs;
  BaseDlg dlg;
  EXPECT_EQ(dlg.GetDlgItem(32), nullptr);
  dialogs.driver.SetScript([&](fw::HeadlessDialogDriver& d, fw::DialogHandle h) {
    CDialogItem* item = dlg.GetDlgItem(32);
    ASSERT_NE(item, nullptr);
    // Repeated lookups of one id give the same object, so a caller may compare or keep the pointer
    // while the dialog runs.
    EXPECT_EQ(dlg.GetDlgItem(32), item);
    EXPECT_EQ(dlg.GetDlgItem(99), nullptr);
    EXPECT_EQ(item->EnableWindow(FALSE), FALSE);  // was enabled
    EXPECT_FALSE(d.ControlState(h, 32).enabled);
    // The return value tells whether the control was disabled before the call, not whether the
    // call worked: disabling an enabled button gives FALSE, and enabling it again gives TRUE.
    EXPECT_EQ(item->EnableWindow(TRUE), TRUE);
    EXPECT_EQ(dlg.GetDlgItem(30)->IsWindowVisible(), FALSE);
    d.PressEscape(h);
  });
  dlg.DoModal();
}

TEST(ListBox, SelectionOutsideTheRowsClearsIt) {
  HeadlessDialogs dialogs;
  BaseDlg dlg;
  dialogs.driver.SetScript([&](fw::HeadlessDialogDriver& d, fw::DialogHandle h) {
    CListBox list;
    list.Attach(&dlg, 31);
    EXPECT_EQ(list.AddString("a"), 0);
    EXPECT_EQ(list.AddString("b"), 1);
    EXPECT_EQ(list.SetCurSel(1), 1);
    EXPECT_EQ(list.SendMessage(LB_GETCURSEL), 1);
    // With two rows the valid indexes are 0 and 1. Index 2 does not leave row 1 selected; it
    // clears the selection, as the next line checks.
    EXPECT_EQ(list.SetCurSel(2), LB_ERR);
    EXPECT_EQ(list.GetCurSel(), LB_ERR);
    // Selects a row again so that the following call with -1 has something to clear. That call
    // returns LB_ERR even though clearing is what was asked for.
    list.SetCurSel(0);
    EXPECT_EQ(list.SetCurSel(-1), LB_ERR);
    EXPECT_EQ(list.GetCurSel(), -1);
    CString text;
    list.GetText(1, text);
    EXPECT_EQ(text, "b");
    list.ResetContent();
    EXPECT_EQ(list.GetCount(), 0);
    d.PressEscape(h);
  });
  dlg.DoModal();
}

TEST(FileFilter, ParsesPairsUpToTheEmptyName) {
  const auto filters = fw::ParseFileFilter("Text Files (*.txt)|*.txt|All Files (*.*)|*.*||");
  ASSERT_EQ(filters.size(), 2u);
  EXPECT_EQ(filters[0].name, "Text Files (*.txt)");
  EXPECT_EQ(filters[0].pattern, "*.txt");
  EXPECT_EQ(filters[1].name, "All Files (*.*)");
  EXPECT_EQ(filters[1].pattern, "*.*");
  EXPECT_TRUE(fw::ParseFileFilter("").empty());
  EXPECT_TRUE(fw::ParseFileFilter("Name without pattern|").empty());
  // The semicolon does not split a pattern, so A keeps "*.a;*.b" whole. B has no pattern after it
  // and is dropped, which leaves one pair.
  EXPECT_EQ(fw::ParseFileFilter("A|*.a;*.b|B").size(), 1u);
}

TEST(FileDialog, ReturnsThePathsInTheChoosersOrder) {
  HeadlessDialogs dialogs;
  dialogs.driver.QueueFileChoice(std::vector<CString>{"/p/c.txt", "/p/a.txt", "/p/b.txt"});
  CFileDialog dlg(TRUE, nullptr, nullptr, OFN_ALLOWMULTISELECT, "T (*.txt)|*.txt||");
  ASSERT_EQ(dlg.DoModal(), IDOK);
  std::vector<std::string> got;
  // GetNextPathName moves pos forward through its reference parameter and sets it to 0 after the
  // last path, which ends the loop.
  for (POSITION pos = dlg.GetStartPosition(); pos;) got.emplace_back(dlg.GetNextPathName(pos).Str());
  EXPECT_EQ(got, (std::vector<std::string>{"/p/c.txt", "/p/a.txt", "/p/b.txt"}));
  ASSERT_EQ(dialogs.driver.FileRequests().size(), 1u);
  EXPECT_TRUE(dialogs.driver.FileRequests()[0].multiSelect);
  EXPECT_EQ(dialogs.driver.FileRequests()[0].filters.size(), 1u);
}

TEST(FileDialog, CancelAndOversizedSelectionGiveNoPaths) {
  HeadlessDialogs dialogs;
  dialogs.driver.QueueFileChoice(std::nullopt);
  std::vector<CString> many(400, CString(std::string(100, 'x')));  // 40 kB of names
  dialogs.driver.QueueFileChoice(many);
  // The first pass takes the queued nullopt, which stands for the user cancelling, and the second
  // takes the oversized list. The caller sees the same result for both: IDCANCEL and a start
  // position of 0, so a loop over the paths runs zero times.
  for (int i = 0; i < 2; ++i) {
    CFileDialog dlg(TRUE, nullptr, nullptr, OFN_ALLOWMULTISELECT, "T|*.txt||");
    EXPECT_EQ(dlg.DoModal(), IDCANCEL);
    EXPECT_EQ(dlg.GetStartPosition(), 0);
  }
}

TEST(FileDialog, SingleSelectionKeepsTheFirstPath) {
  HeadlessDialogs dialogs;
  dialogs.driver.QueueFileChoice(std::vector<CString>{"/a", "/b"});
  // The flags lack OFN_ALLOWMULTISELECT, so of the two queued paths only "/a" is kept and the
  // position is 0 after one read.
  CFileDialog dlg(TRUE, nullptr, nullptr, 0, nullptr);
  ASSERT_EQ(dlg.DoModal(), IDOK);
  POSITION pos = dlg.GetStartPosition();
  EXPECT_EQ(dlg.GetNextPathName(pos), "/a");
  EXPECT_EQ(pos, 0);
}

// Tab and Shift+Tab go round: past the last tab stop to the first, before the first to the last,
// past hidden and disabled controls and the label that is no tab stop.
TEST(DialogTab, GoesRoundTheUsableTabStopsBothWays) {
  struct Press {
    bool back;
    int focus;
  };
  // Starts from 31. Four Tabs reach 2 and the fifth wraps to 31; going back, the first press wraps
  // to 2 and the sixth does so again.
  const std::vector<Press> presses = {
      {false, 32}, {false, 33}, {false, 1}, {false, 2}, {false, 31},  // past Cancel to the list
      {true, 2},  {true, 1},   {true, 33}, {true, 32}, {true, 31},  {true, 2},  // before the list to Cancel
  };
  HeadlessDialogs dialogs;
  BaseDlg dlg;
  dialogs.driver.SetScript([&](fw::HeadlessDialogDriver& d, fw::DialogHandle h) {
    ASSERT_EQ(d.FocusedItem(h), 31);
    for (std::size_t i = 0; i < presses.size(); ++i) {
      d.PressTab(h, presses[i].back);
      EXPECT_EQ(d.FocusedItem(h), presses[i].focus) << "press " << i << (presses[i].back ? " Shift+Tab" : " Tab");
    }
    // Cancel disabled: OK is the last usable one, in both directions.
    d.EnableItem(h, 2, false);
    // The last press left the focus on Cancel, which is now disabled, so the focus is placed on OK
    // to give the next Tab a known start.
    d.SetFocus(h, 1);
    d.PressTab(h);
    EXPECT_EQ(d.FocusedItem(h), 31);
    d.PressTab(h, true);
    EXPECT_EQ(d.FocusedItem(h), 1);
    d.PressEscape(h);
  });
  EXPECT_EQ(dlg.DoModal(), IDCANCEL);
}

TEST(DialogTab, TheRuleFromNoControlWithOneOrNoUsableTabStop) {
  // The predicate alone decides what is usable. The template's hidden style is not consulted,
  // which is why 30 is an expected answer here although the running dialog skips it.
  auto all = [](int) { return true; };
  auto none = [](int) { return false; };
  auto onlyOk = [](int id) { return id == 1; };
  EXPECT_EQ(kTemplate.NextTabStop(fw::kNoItemId, true, all), 30) << "from nowhere, forward: the first";
  EXPECT_EQ(kTemplate.NextTabStop(fw::kNoItemId, false, all), 2) << "from nowhere, back: the last";
  EXPECT_EQ(kTemplate.NextTabStop(12345, true, all), 30) << "an id that is no control counts as nowhere";
  EXPECT_EQ(kTemplate.NextTabStop(2, true, all), 30);
  EXPECT_EQ(kTemplate.NextTabStop(30, false, all), 2);
  EXPECT_EQ(kTemplate.NextTabStop(1, true, onlyOk), 1) << "the only usable one keeps the focus";
  EXPECT_EQ(kTemplate.NextTabStop(31, false, onlyOk), 1);
  // The search stops after one round, so with nothing usable it reports kNoItemId instead of
  // circling for ever.
  EXPECT_EQ(kTemplate.NextTabStop(31, true, none), fw::kNoItemId);
}

}  // namespace
