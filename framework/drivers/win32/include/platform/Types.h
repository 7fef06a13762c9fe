// On Windows the platform's own types, handles and functions are the framework's: our classes
// wrap them there, and what the other platforms' headers of this name declare comes from here.
#pragma once

#ifndef NOMINMAX
#define NOMINMAX
#endif
#ifndef STRICT
#define STRICT
#endif
#include <windows.h>
#include <commdlg.h>

using LPCTSTR = const char*;  // the system is written for the ANSI code page
