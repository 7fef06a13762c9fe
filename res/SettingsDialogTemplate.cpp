// Dialog template 130, IDD_SETTINGS. Texts are code page 932 bytes (the UTF-8 text stands beside
// each); positions and sizes are dialog units of the dialog's 10-point font.
#include "res/SettingsDialogTemplate.h"

#include "res/resource.h"

namespace {

using fw::DialogItemKind;
using fw::kNoItemId;
namespace is = fw::item_style;

// Push buttons need nothing beyond the tab stop here, since DialogItemKind in each row already
// picks the control. Rows can OR further bits on top, as Preview does with kHidden; a bit added
// here reaches OK and Cancel as well as the column beside the list.
constexpr DWORD kButton = is::kTabStop;
// The same bits as kButton under a separate name: a style added here changes the check boxes and
// leaves the push buttons alone.
constexpr DWORD kCheck = is::kTabStop;
// The edit fields are only 25 units wide: kAutoHScroll lets longer text scroll, where typing would
// otherwise stop at the right edge.
constexpr DWORD kEdit = is::kTabStop | is::kBorder | is::kAutoHScroll;

// In tab order.
constexpr fw::DialogItemTemplate kItems[] = {
    {1000, DialogItemKind::ListBox, "", 10, 20, 165, 90,
     is::kTabStop | is::kNotify | is::kVScroll | is::kBorder | is::kNoIntegralHeight},
    {1001, DialogItemKind::PushButton, "Add", 185, 20, 45, 15, kButton},
    {1002, DialogItemKind::PushButton, "Delete", 185, 35, 45, 15, kButton},
    {1004, DialogItemKind::PushButton, "Up", 185, 60, 45, 15, kButton},
    {1005, DialogItemKind::PushButton, "Down", 185, 76, 45, 15, kButton},
    {1003, DialogItemKind::PushButton, "Preview", 185, 100, 45, 15, kButton | is::kHidden},
    // ランダムに表示
    {1006, DialogItemKind::AutoCheckBox, "\x83\x89\x83\x93\x83\x5F\x83\x80\x82\xC9\x95\x5C\x8E\xA6", 10, 120, 60, 10, kCheck},
    // 常に最大表示
    {1007, DialogItemKind::AutoCheckBox, "\x8F\xED\x82\xC9\x8D\xC5\x91\xE5\x95\x5C\x8E\xA6", 15, 150, 55, 10, kCheck},
    // 画面内に収める
    {1008, DialogItemKind::AutoCheckBox, "\x89\xE6\x96\xCA\x93\xE0\x82\xC9\x8E\xFB\x82\xDF\x82\xE9", 15, 165, 60, 10, kCheck},
    // Zoom効果
    {1009, DialogItemKind::AutoCheckBox, "Zoom\x8C\xF8\x89\xCA", 15, 180, 45, 10, kCheck},
    // 倍率調整
    {1010, DialogItemKind::AutoCheckBox, "\x94\x7B\x97\xA6\x92\xB2\x90\xAE", 15, 195, 45, 10, kCheck},
    {1011, DialogItemKind::Edit, "", 35, 210, 25, 12, kEdit},
    // 常に一定時間
    {1013, DialogItemKind::AutoCheckBox, "\x8F\xED\x82\xC9\x88\xEA\x92\xE8\x8E\x9E\x8A\xD4", 95, 150, 55, 10, kCheck},
    {1017, DialogItemKind::Edit, "", 95, 165, 25, 12, kEdit},
    {1, DialogItemKind::DefPushButton, "OK", 125, 240, 50, 14, kButton},
    {2, DialogItemKind::PushButton, "Cancel", 180, 240, 50, 14, kButton},
    {kNoItemId, DialogItemKind::Static, "Filez", 10, 10, 70, 10, is::kAlignLeft},
    {kNoItemId, DialogItemKind::Static, "%", 65, 215, 8, 8, is::kAlignLeft},
    // /10秒
    {kNoItemId, DialogItemKind::Static, "/10\x95\x62", 125, 170, 20, 8, is::kAlignLeft},
    // サイズ
    {kNoItemId, DialogItemKind::GroupBox, "\x83\x54\x83\x43\x83\x59", 10, 135, 70, 95, 0},
    // 速度
    {kNoItemId, DialogItemKind::GroupBox, "\x91\xAC\x93\x78", 90, 135, 65, 95, 0},
    // 余白あり
    {1014, DialogItemKind::AutoCheckBox, "\x97\x5D\x94\x92\x82\xA0\x82\xE8", 170, 145, 50, 10, kCheck},
    // 余白
    {kNoItemId, DialogItemKind::GroupBox, "\x97\x5D\x94\x92", 165, 135, 65, 95, 0},
    {1019, DialogItemKind::Edit, "", 170, 185, 25, 12, kEdit},
    {1020, DialogItemKind::Edit, "", 185, 165, 25, 12, kEdit},
    {1021, DialogItemKind::Edit, "", 199, 185, 25, 12, kEdit},
    {1022, DialogItemKind::Edit, "", 185, 200, 25, 12, kEdit},
    // 左
    {kNoItemId, DialogItemKind::Static, "\x8D\xB6", 170, 175, 10, 10, is::kAlignRight},
    // 上
    {kNoItemId, DialogItemKind::Static, "\x8F\xE3", 185, 155, 25, 10, is::kAlignCentre},
    // 下
    {kNoItemId, DialogItemKind::Static, "\x89\xBA", 185, 215, 25, 10, is::kAlignCentre},
    // 右
    {kNoItemId, DialogItemKind::Static, "\x89\x45", 214, 200, 10, 10, is::kAlignLeft},
    {kNoItemId, DialogItemKind::Static, "pixel", 205, 215, 20, 10, is::kAlignRight},
};

// The 239 by 261 units must enclose every row of kItems: the rightmost edges lie at 230 (185 + 45
// for the button column) and the lowest at 254 (240 + 14 for OK and Cancel), leaving 9 and 7 units
// free. A row moved or enlarged past that needs a larger size here. A different face or point size
// rescales the whole layout, since dialog units follow the font.
constexpr fw::DialogTemplate kSettings = {
    IDD_SETTINGS,
    "Pictalune Version2.2",
    0, 0, 239, 261,
    // No system menu: the caption has no close box, so the dialog ends by OK or Cancel only.
    fw::dialog_style::kPopup | fw::dialog_style::kCaption | fw::dialog_style::kModalFrame,
    10,
    // ＭＳ Ｐゴシック
    "\x82\x6C\x82\x72\x20\x82\x6F\x83\x53\x83\x56\x83\x62\x83\x4E",
    kItems,
};

}  // namespace

// Hands out the one constant itself, which has static storage: callers may hold the reference for
// the whole run and free nothing. As a constexpr object it is ready even while other files'
// globals are still being initialised.
const fw::DialogTemplate& SettingsDialogTemplate() { return kSettings; }
