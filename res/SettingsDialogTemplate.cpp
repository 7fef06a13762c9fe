// Dialog template 130, IDD_SETTINGS. Texts are code page 932 bytes (the UTF-8 text stands beside
// each); positions and sizes are dialog units of the dialog's 10-point font.
#include "res/SettingsDialogTemplate.h"

#include "framework/wnd/WindowConstants.h"
#include "res/resource.h"

namespace {

using fw::DialogItemKind;
using fw::kNoItemId;
namespace is = fw::item_style;

// The control statements of a resource script: each kind with the styles it always has here.
constexpr fw::DialogItemTemplate PushButton(int id, const char* text, short x, short y, DWORD extra = 0) {
  return {id, DialogItemKind::PushButton, text, x, y, 45, 15, is::kTabStop | extra};
}
constexpr fw::DialogItemTemplate DialogButton(int id, DialogItemKind kind, const char* text, short x) {
  return {id, kind, text, x, 240, 50, 14, is::kTabStop};
}
constexpr fw::DialogItemTemplate AutoCheckBox(int id, const char* text, short x, short y, short cx) {
  return {id, DialogItemKind::AutoCheckBox, text, x, y, cx, 10, is::kTabStop};
}
constexpr fw::DialogItemTemplate EditText(int id, short x, short y) {
  return {id, DialogItemKind::Edit, "", x, y, 25, 12, is::kTabStop | is::kBorder | is::kAutoHScroll};
}
constexpr fw::DialogItemTemplate Text(const char* text, short x, short y, short cx, short cy, DWORD align) {
  return {kNoItemId, DialogItemKind::Static, text, x, y, cx, cy, align};
}
constexpr fw::DialogItemTemplate GroupBox(const char* text, short x, short cx) {
  return {kNoItemId, DialogItemKind::GroupBox, text, x, 135, cx, 95, 0};
}

// In tab order.
constexpr fw::DialogItemTemplate kItems[] = {
    {IDC_FILES, DialogItemKind::ListBox, "", 10, 20, 165, 90,
     is::kTabStop | is::kNotify | is::kVScroll | is::kBorder | is::kNoIntegralHeight},
    PushButton(IDC_ADD, "Add", 185, 20),
    PushButton(IDC_DELETE, "Delete", 185, 35),
    PushButton(IDC_UP, "Up", 185, 60),
    PushButton(IDC_DOWN, "Down", 185, 76),
    PushButton(IDC_PREVIEW, "Preview", 185, 100, is::kHidden),
    AutoCheckBox(IDC_RANDOM, "\x83\x89\x83\x93\x83\x5F\x83\x80\x82\xC9\x95\x5C\x8E\xA6", 10, 120, 60),  // ランダムに表示
    AutoCheckBox(IDC_MAXIMIZE, "\x8F\xED\x82\xC9\x8D\xC5\x91\xE5\x95\x5C\x8E\xA6", 15, 150, 55),  // 常に最大表示
    AutoCheckBox(IDC_SHRINK, "\x89\xE6\x96\xCA\x93\xE0\x82\xC9\x8E\xFB\x82\xDF\x82\xE9", 15, 165, 60),  // 画面内に収める
    AutoCheckBox(IDC_ZOOMEFFECT, "Zoom\x8C\xF8\x89\xCA", 15, 180, 45),  // Zoom効果
    AutoCheckBox(IDC_ZOOMING, "\x94\x7B\x97\xA6\x92\xB2\x90\xAE", 15, 195, 45),  // 倍率調整
    EditText(IDC_ZOOMLEVEL, 35, 210),
    AutoCheckBox(IDC_FIXEDTIME, "\x8F\xED\x82\xC9\x88\xEA\x92\xE8\x8E\x9E\x8A\xD4", 95, 150, 55),  // 常に一定時間
    EditText(IDC_FIXEDTIMECOUNT, 95, 165),
    DialogButton(IDOK, DialogItemKind::DefPushButton, "OK", 125),
    DialogButton(IDCANCEL, DialogItemKind::PushButton, "Cancel", 180),
    Text("Filez", 10, 10, 70, 10, is::kAlignLeft),
    Text("%", 65, 215, 8, 8, is::kAlignLeft),
    Text("/10\x95\x62", 125, 170, 20, 8, is::kAlignLeft),  // /10秒
    GroupBox("\x83\x54\x83\x43\x83\x59", 10, 70),  // サイズ
    GroupBox("\x91\xAC\x93\x78", 90, 65),  // 速度
    AutoCheckBox(IDC_MARGIN, "\x97\x5D\x94\x92\x82\xA0\x82\xE8", 170, 145, 50),  // 余白あり
    GroupBox("\x97\x5D\x94\x92", 165, 65),  // 余白
    EditText(IDC_LEFTMARGIN, 170, 185),
    EditText(IDC_TOPMARGIN, 185, 165),
    EditText(IDC_RIGHTMARGIN, 199, 185),
    EditText(IDC_BOTTOMMARGIN, 185, 200),
    Text("\x8D\xB6", 170, 175, 10, 10, is::kAlignRight),  // 左
    Text("\x8F\xE3", 185, 155, 25, 10, is::kAlignCentre),  // 上
    Text("\x89\xBA", 185, 215, 25, 10, is::kAlignCentre),  // 下
    Text("\x89\x45", 214, 200, 10, 10, is::kAlignLeft),  // 右
    Text("pixel", 205, 215, 20, 10, is::kAlignRight),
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
