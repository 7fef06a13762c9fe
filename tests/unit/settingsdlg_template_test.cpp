// Dialog template 130 as the settings dialog's layout gives it: every control's id, kind, text,
// place, size and styles, in tab order, written out here in plain numbers and UTF-8.
#include <gtest/gtest.h>

#include <string>

#include "framework/dlg/DialogTemplate.h"
#include "framework/winapi/core/Cp932Utf8.h"
#include "res/SettingsDialogTemplate.h"

namespace {

using K = fw::DialogItemKind;
namespace is = fw::item_style;

// Rows of kLayout fill these fields by position. The four shorts share a type, so two swapped
// values still compile and show up only as a failed comparison.
struct Expected {
  int id;
  K kind;
  const char* utf8;
  short x, y, cx, cy;
  DWORD style;
};

// The six edit rows share this style, so a bit changed here changes what is expected of each of
// them.
constexpr DWORD kEdit = is::kTabStop | is::kBorder | is::kAutoHScroll;
constexpr int kNone = fw::kNoItemId;

// Rows are matched to the template by index, in tab order rather than id order: Preview (1003)
// follows Down (1005), and the margin edits go left, top, right, bottom. A control inserted in the
// template needs its row at the same index, or the rows after it are compared with the wrong
// controls.
const Expected kLayout[] = {
    {1000, K::ListBox, "", 10, 20, 165, 90, is::kTabStop | is::kNotify | is::kVScroll | is::kBorder | is::kNoIntegralHeight},
    {1001, K::PushButton, "Add", 185, 20, 45, 15, is::kTabStop},
    {1002, K::PushButton, "Delete", 185, 35, 45, 15, is::kTabStop},
    {1004, K::PushButton, "Up", 185, 60, 45, 15, is::kTabStop},
    {1005, K::PushButton, "Down", 185, 76, 45, 15, is::kTabStop},
    {1003, K::PushButton, "Preview", 185, 100, 45, 15, is::kTabStop | is::kHidden},
    {1006, K::AutoCheckBox, "ランダムに表示", 10, 120, 60, 10, is::kTabStop},
    {1007, K::AutoCheckBox, "常に最大表示", 15, 150, 55, 10, is::kTabStop},
    {1008, K::AutoCheckBox, "画面内に収める", 15, 165, 60, 10, is::kTabStop},
    {1009, K::AutoCheckBox, "Zoom効果", 15, 180, 45, 10, is::kTabStop},
    {1010, K::AutoCheckBox, "倍率調整", 15, 195, 45, 10, is::kTabStop},
    {1011, K::Edit, "", 35, 210, 25, 12, kEdit},
    {1013, K::AutoCheckBox, "常に一定時間", 95, 150, 55, 10, is::kTabStop},
    {1017, K::Edit, "", 95, 165, 25, 12, kEdit},
    {1, K::DefPushButton, "OK", 125, 240, 50, 14, is::kTabStop},
    {2, K::PushButton, "Cancel", 180, 240, 50, 14, is::kTabStop},
    {kNone, K::Static, "Filez", 10, 10, 70, 10, is::kAlignLeft},
    {kNone, K::Static, "%", 65, 215, 8, 8, is::kAlignLeft},
    {kNone, K::Static, "/10秒", 125, 170, 20, 8, is::kAlignLeft},
    {kNone, K::GroupBox, "サイズ", 10, 135, 70, 95, 0},
    {kNone, K::GroupBox, "速度", 90, 135, 65, 95, 0},
    {1014, K::AutoCheckBox, "余白あり", 170, 145, 50, 10, is::kTabStop},
    {kNone, K::GroupBox, "余白", 165, 135, 65, 95, 0},
    {1019, K::Edit, "", 170, 185, 25, 12, kEdit},
    {1020, K::Edit, "", 185, 165, 25, 12, kEdit},
    {1021, K::Edit, "", 199, 185, 25, 12, kEdit},
    {1022, K::Edit, "", 185, 200, 25, 12, kEdit},
    {kNone, K::Static, "左", 170, 175, 10, 10, is::kAlignRight},
    {kNone, K::Static, "上", 185, 155, 25, 10, is::kAlignCentre},
    {kNone, K::Static, "下", 185, 215, 25, 10, is::kAlignCentre},
    {kNone, K::Static, "右", 214, 200, 10, 10, is::kAlignLeft},
    {kNone, K::Static, "pixel", 205, 215, 20, 10, is::kAlignRight},
};

TEST(SettingsTemplate, EveryControlInTabOrderAsTheLayoutGivesIt) {
  const fw::DialogTemplate& t = SettingsDialogTemplate();
  // Must stop on a different count: the loop takes its bound from the template and would read past
  // the end of kLayout if that had more items.
  ASSERT_EQ(t.items.size(), std::size(kLayout));
  for (std::size_t i = 0; i < t.items.size(); ++i) {
    const fw::DialogItemTemplate& item = t.items[i];
    const Expected& e = kLayout[i];
    // Labels and group boxes share kNone as their id, so the row number is what tells them apart
    // in a failure.
    SCOPED_TRACE(testing::Message() << "row " << i << " (" << e.utf8 << ", id " << e.id << ")");
    EXPECT_EQ(item.id, e.id);
    EXPECT_EQ(item.kind, e.kind);
    // The template holds code page 932 bytes, the table UTF-8, so the text is converted before
    // comparing.
    EXPECT_EQ(fw::Cp932ToUtf8(CString(item.text)), e.utf8);
    EXPECT_EQ(item.x, e.x);
    EXPECT_EQ(item.y, e.y);
    EXPECT_EQ(item.cx, e.cx);
    EXPECT_EQ(item.cy, e.cy);
    // Whole-value comparison: an extra bit fails as well as a missing one, such as kHidden on
    // Preview.
    EXPECT_EQ(item.style, e.style);
  }
}

TEST(SettingsTemplate, FrameIsTheUnplacedCaptionedDialogWithoutCloseBox) {
  const fw::DialogTemplate& t = SettingsDialogTemplate();
  EXPECT_EQ(t.id, 130u);
  EXPECT_STREQ(t.caption, "Pictalune Version2.2");
  EXPECT_EQ(t.x, 0);
  EXPECT_EQ(t.y, 0);
  // Leaves room for the lowest, rightmost button: Cancel ends at 180 + 50 = 230 across and 240 +
  // 14 = 254 down, within 239 by 261.
  EXPECT_EQ(t.cx, 239);
  EXPECT_EQ(t.cy, 261);
  EXPECT_EQ(t.style, fw::dialog_style::kPopup | fw::dialog_style::kCaption | fw::dialog_style::kModalFrame);
  EXPECT_EQ(t.pointSize, 10);
  EXPECT_EQ(fw::Cp932ToUtf8(CString(t.faceName)), "ＭＳ Ｐゴシック");
  // Id 1 is the OK row, the one DefPushButton in kLayout.
  EXPECT_EQ(t.DefaultButtonId(), 1);
}

}  // namespace
