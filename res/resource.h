// Resource numbers of the program: the settings dialog template, its controls and the
// application icon.
#pragma once

// Fixes compile-time numbers by which code can name a dialog, its controls and an icon; control
// numbers must stay distinct within the dialog, since lookup goes by number.
inline constexpr unsigned IDI_GRAVNEL = 128;
inline constexpr unsigned IDD_SETTINGS = 130;

// Controls of IDD_SETTINGS.
inline constexpr int IDC_FILES = 1000;
inline constexpr int IDC_ADD = 1001;
inline constexpr int IDC_DELETE = 1002;
inline constexpr int IDC_PREVIEW = 1003;
inline constexpr int IDC_UP = 1004;
inline constexpr int IDC_DOWN = 1005;
inline constexpr int IDC_RANDOM = 1006;
inline constexpr int IDC_MAXIMIZE = 1007;
inline constexpr int IDC_SHRINK = 1008;
inline constexpr int IDC_ZOOMEFFECT = 1009;
inline constexpr int IDC_ZOOMING = 1010;
inline constexpr int IDC_ZOOMLEVEL = 1011;
// The numbering has gaps (1012, 1015, 1016, 1018), so don't loop over it as a contiguous range.
inline constexpr int IDC_FIXEDTIME = 1013;
inline constexpr int IDC_MARGIN = 1014;
inline constexpr int IDC_FIXEDTIMECOUNT = 1017;
// Runs left, top, right, bottom, unlike SettingsKeys::kOrder (top, left, bottom, right): pair them
// by name, not by offset.
inline constexpr int IDC_LEFTMARGIN = 1019;
inline constexpr int IDC_TOPMARGIN = 1020;
inline constexpr int IDC_RIGHTMARGIN = 1021;
inline constexpr int IDC_BOTTOMMARGIN = 1022;
