// The settings file's name, section, keys and default texts, shared by the reader (LoadSettings)
// and the writer (the settings dialog) so that both spell them alike.
#pragma once

#include "framework/core/ProfileName.h"
#include "framework/core/Types.h"

namespace SettingsKeys {

// Given without a directory: the profile functions place it in the user's configuration directory,
// on Windows in the Windows directory or the user's copy of it.
inline constexpr fw::ProfileName kProfileFile{"Gravnel.ini"};
inline constexpr LPCSTR kSection = "General";
// Every value is read into a buffer of this size first, terminator included; a longer one is read
// again into a larger one.
inline constexpr DWORD kValueBufferSize = 0x8000;

inline constexpr LPCSTR kFilez = "Filez";
inline constexpr LPCSTR kRandom = "Random";
inline constexpr LPCSTR kMaximize = "Maximize";
inline constexpr LPCSTR kShrink = "Shrink";
inline constexpr LPCSTR kZoomEffect = "ZoomEffect";
inline constexpr LPCSTR kZooming = "Zooming";
inline constexpr LPCSTR kZoomLevel = "ZoomLevel";
inline constexpr LPCSTR kFixedTime = "FixedTime";
inline constexpr LPCSTR kFixedTimeCount = "FixedTimeCount";
inline constexpr LPCSTR kMargin = "Margin";
inline constexpr LPCSTR kTopMargin = "TopMargin";
inline constexpr LPCSTR kLeftMargin = "LeftMargin";
inline constexpr LPCSTR kBottomMargin = "BottomMargin";
inline constexpr LPCSTR kRightMargin = "RightMargin";

// The order in which the file is read and written: top, left, bottom, right for the margins,
// though the record holds right before bottom.
inline constexpr LPCSTR kOrder[] = {kFilez,     kRandom,    kMaximize,  kShrink,         kZoomEffect,
                                    kZooming,   kZoomLevel, kFixedTime, kFixedTimeCount, kMargin,
                                    kTopMargin, kLeftMargin, kBottomMargin, kRightMargin};
static_assert(sizeof(kOrder) / sizeof(kOrder[0]) == 14);

// Default texts, as given to GetPrivateProfileStringA. "Random" and "Maximize" default to the
// empty text, which leaves the field at false.
inline constexpr LPCSTR kDefaultFilez = "";
inline constexpr LPCSTR kDefaultRandom = "";
inline constexpr LPCSTR kDefaultMaximize = "";
inline constexpr LPCSTR kDefaultShrink = "True";
inline constexpr LPCSTR kDefaultZoomEffect = "True";
inline constexpr LPCSTR kDefaultZooming = "True";
inline constexpr LPCSTR kDefaultZoomLevel = "100";
inline constexpr LPCSTR kDefaultFixedTime = "False";
inline constexpr LPCSTR kDefaultFixedTimeCount = "50";
inline constexpr LPCSTR kDefaultMargin = "False";
inline constexpr LPCSTR kDefaultMarginSize = "16";

// The boolean texts as written.
inline constexpr LPCSTR kTrue = "True";
inline constexpr LPCSTR kFalse = "False";

}  // namespace SettingsKeys
