// What the class-library wrappers keep beside the platform's graphics handles on Windows: which
// fonts read the text measured and drawn with them as UTF-8 (CGdiObject.h says which owns a handle).
#pragma once

#include "framework/core/Types.h"

namespace fw {

// A font made for UTF-8 text: the platform's A text functions would read it in the ANSI code page.
void MarkUtf8Font(HGDIOBJ font, bool utf8);
bool IsUtf8Font(HGDIOBJ font);

}  // namespace fw
