// Diagnostic lines on Windows, where a screen saver started by the system has no standard error.
#include "framework/core/Diagnostic.h"

#include <cstdio>
#include <string>

void AfxDiagnostic(LPCTSTR line) {
  std::string text = line ? line : "";
  text += '\n';
  // A debugger (or a debug-output viewer) sees it; standard error when the program has one.
  ::OutputDebugStringA(text.c_str());
  std::fwrite(text.data(), 1, text.size(), stderr);
}
