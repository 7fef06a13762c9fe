// The resource script windres compiles into gravnel.scr, written from the dialog template data so
// the layout has one source on every platform.
#pragma once

#include <string>
#include <string_view>

#include "framework/dlg/DialogTemplate.h"

namespace rcscript {

// A code page 932 text as a quoted string of the resource compiler: the bytes stay code page 932,
// escaped where the compiler, which reads bytes and not characters, would misread them.
std::string QuotedText(std::string_view cp932);

// The whole script: the code page, the icon `iconId` from `iconFile` (found beside the script),
// then the dialog with its controls in tab order.
std::string ResourceScript(const fw::DialogTemplate& dialog, unsigned iconId, std::string_view iconFile);

}  // namespace rcscript
