// The spawn mode and the module file name where the platform's C run-time and system have none.
#pragma once

#include "framework/core/Types.h"

inline constexpr int _P_WAIT = 0;

DWORD GetModuleFileNameA(HMODULE hModule, LPSTR buffer, DWORD size);
