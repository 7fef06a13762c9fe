// Windows ends a process without asking it, so a long read is never asked to give way.
#pragma once

namespace fw {

inline bool TerminationRequested() { return false; }

}  // namespace fw
