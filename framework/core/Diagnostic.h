// One line on the program's standard error, which a screen-saver host's log and a terminal show:
// the only words the show gives about what it cannot show.
#pragma once

#include "framework/core/Types.h"

// Writes the line and a line feed at once, so that lines of several instances do not mix.
void AfxDiagnostic(LPCTSTR line);
