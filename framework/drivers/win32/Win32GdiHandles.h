// What the class-library wrappers keep beside the platform's graphics handles on Windows: which
// CGdiObject owns a handle, and which fonts read the text measured and drawn with them as UTF-8.
#pragma once

#include "framework/core/GdiObject.h"

namespace fw {

// The first CGdiObject that attached `object` and still holds it; null for none.
CGdiObject* GdiOwnerOf(HGDIOBJ object);

// A font made for UTF-8 text: the platform's A text functions would read it in the ANSI code page.
void MarkUtf8Font(HGDIOBJ font, bool utf8);
bool IsUtf8Font(HGDIOBJ font);

}  // namespace fw
