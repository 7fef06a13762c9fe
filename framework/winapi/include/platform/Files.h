// Files where the platform has none of its own calls: what an open CFile holds (a POSIX
// descriptor), the spawn mode and the running program's module file name, and the request to end
// the process that a long read looks for between blocks (SIGTERM only sets a flag while the
// message loop runs).
#pragma once

#include "framework/core/Types.h"
#include "framework/winapi/core/ProcessSignals.h"

namespace fw {

using FileHandle = int;
inline constexpr FileHandle kNoFile = -1;

}  // namespace fw

inline constexpr int _P_WAIT = 0;

DWORD GetModuleFileNameA(HMODULE hModule, LPSTR buffer, DWORD size);
