// The two pictures the show draws when a picture file cannot be opened, so it always has
// something on the screen.
#pragma once

#include "framework/core/CString.h"

// Four lines each of full-width and half-width code page 932 characters, every line ending with
// a space and "\n".
CString BuiltinMojieA();  // a cup of tea with its steam
CString BuiltinMojieB();  // a mountain under a star and the moon, above water
