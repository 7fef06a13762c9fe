// The program's command line, read once before any window exists: the design's "/S", "/P HANDLE"
// and "/C", and the forms of a Linux screen-saver host's hack (--root, --window-id ID, the common
// hack options and the options a host's panel passes over the settings file).
#pragma once

#include "framework/core/CString.h"
#include "framework/core/Types.h"
#include "saver/ShowOverrides.h"

enum class StartMode {
  Settings,  // the settings dialog: "/C", nothing, or anything not named here
  Saver,     // "/S", or --root without a window handed over: full screen
  Preview,   // "/P HANDLE" or --window-id ID: into `host`, closing every earlier preview
  Hosted,    // --root with the host's window: into `host`, one instance per monitor
  Windowed,  // --window, or hack options without --root or --window-id: an ordinary window
  Help,      // --help, -help, -h
  Version,   // --version, -version
  Invalid,   // a hack's command line in error: `error` says why
};

struct CommandLine {
  StartMode mode = StartMode::Settings;
  HWND host = 0;
  CString display;            // -display NAME: the X display; empty for the environment's
  ShowOverrides overrides;    // only a hack's command line sets them
  CString error;
};

// argv[0] is the program. hostWindow is what the screen-saver host handed over (nullptr: none);
// only --root without --window-id reads it.
CommandLine ReadCommandLine(int argc, char** argv, const char* hostWindow);

// A window id as the hosts write it: "0x" and hex digits, or decimal digits; nothing else, not 0,
// at most 32 bits. False for anything else.
bool ReadWindowId(const char* text, HWND* window);
