// The system's texts are code page 932 bytes and GTK's are UTF-8: conversions both ways.
#pragma once

#include <string>

#include "framework/core/CString.h"

namespace fw {

// A byte that does not decode becomes U+FFFD, so a label never goes missing altogether.
std::string Cp932ToUtf8(const CString& text);
// What the user typed; a character code page 932 cannot hold becomes '?'.
CString Utf8ToCp932(const char* utf8);

}  // namespace fw
