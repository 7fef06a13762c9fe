// What the application object holds where the platform runs no message loop of its own: this
// framework's user-interface thread (its windows, message queue and timers); and the variables
// the platform's C run-time library keeps the program's arguments in.
#pragma once

#include "framework/winapi/wnd/UiThread.h"

// The command line last given to an application.
extern int __argc;
extern char** __argv;
