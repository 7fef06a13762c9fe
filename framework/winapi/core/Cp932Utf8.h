// Code page 932 <-> UTF-8 for whole texts, such as the dialogs' labels and what the user types.
#pragma once

#include <string>

#include "framework/core/CString.h"

namespace fw {

// A byte that does not decode becomes U+FFFD, so a label never goes missing altogether.
std::string Cp932ToUtf8(const CString& text);
// A character code page 932 cannot hold, or bytes that are not UTF-8, become '?'.
CString Utf8ToCp932(const char* utf8);

}  // namespace fw
