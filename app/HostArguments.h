// The arguments of the Linux screen-saver hosts and of a terminal, beside "/S", "/P" and "/C":
// --root, --window-id N, --help and --version, read before any window exists.
#pragma once

#include "framework/core/CString.h"
#include "framework/core/Types.h"

enum class HostMode {
  Ordinary, // none of these arguments: the command line is read as "/S", "/P" or settings
  Help,     // --help, -h
  Version,  // --version
  Hosted,   // --root or --window-id: draw into `host`, or full screen when it is 0
  Invalid,  // one of these arguments, but in error: `error` says why
};

struct HostArguments {
  HostMode mode = HostMode::Ordinary;
  HWND host = 0;
  // --window-id: the host's settings preview, which closes every earlier preview as "/P" does.
  bool preview = false;
  CString error;
};

// argv[0] is the program. hostWindow is what the screen-saver host handed over (nullptr: none);
// only --root without --window-id reads it.
HostArguments ReadHostArguments(int argc, char** argv, const char* hostWindow);

// A window id as the hosts write it: "0x" and hex digits, or decimal digits; nothing else, not 0,
// at most 32 bits. False for anything else.
bool ReadWindowId(const char* text, HWND* window);

// The text --help prints.
const char* UsageText();
