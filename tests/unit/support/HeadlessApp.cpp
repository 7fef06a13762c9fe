// The headless test application has no code of its own beyond its header; this file gives the
// support library its one translation unit.
#include "tests/unit/support/HeadlessApp.h"
