// What an open CFile holds where the platform has no file handles: a POSIX descriptor.
#pragma once

namespace fw {

using FileHandle = int;
inline constexpr FileHandle kNoFile = -1;

}  // namespace fw
