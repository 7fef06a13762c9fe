// What an open CFile holds on Windows: the platform's file handle.
#pragma once

#include "platform/Types.h"

namespace fw {

using FileHandle = HANDLE;
inline const FileHandle kNoFile = INVALID_HANDLE_VALUE;

}  // namespace fw
