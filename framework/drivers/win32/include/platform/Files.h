// Files on Windows: an open CFile holds the platform's file handle; _P_WAIT is the C run-time's
// own and GetModuleFileNameA the platform's; and since Windows ends a process without asking it,
// a long read is never asked to give way.
#pragma once

#include <cstdio>  // the C run-time's _P_WAIT comes with it

#include "platform/Types.h"

namespace fw {

using FileHandle = HANDLE;
inline const FileHandle kNoFile = INVALID_HANDLE_VALUE;

inline bool TerminationRequested() { return false; }

}  // namespace fw
