// Running another program and waiting for it, as the C library's _spawnl does, and the name of
// the running program's own executable.
#pragma once

#include <cstdint>

#include "framework/core/Types.h"

#include "platform/Files.h"

// Runs `cmdname` itself, never looked up on the search path and never through a shell, with the
// argument vector arg0, ... up to a NULL. With _P_WAIT it waits and returns the exit status (-1
// when the program could not be started or ended by a signal). Other modes are not offered.
// On Windows each argument reaches the program whole, also one holding spaces (the C run-time's
// own joins them unquoted).
std::intptr_t _spawnl(int mode, const char* cmdname, const char* arg0, ...);

// The running program's executable for module NULL: the kernel's name for the image this process
// runs, which leads to the same program even after its file was renamed or replaced on disk.
// Copies at most size - 1 bytes and returns the count; 0 for other modules (platform/Files.h).
