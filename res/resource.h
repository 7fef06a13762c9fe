// Resource numbers of the program: the settings dialog template and the application icon.
#pragma once

inline constexpr unsigned IDI_GRAVNEL = 128;
inline constexpr unsigned IDD_SETTINGS = 130;
