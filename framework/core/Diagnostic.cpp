// Diagnostic lines on standard error.
#include "framework/core/Diagnostic.h"

#include <cstdio>
#include <string>

void AfxDiagnostic(LPCTSTR line) {
  std::string text = line ? line : "";
  text += '\n';
  // Standard error is unbuffered: one call is one write. Nowhere to write: the show goes on.
  std::fwrite(text.data(), 1, text.size(), stderr);
}
