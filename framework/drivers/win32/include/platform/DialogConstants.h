// The dialog constants are the platform's own (windows.h, commdlg.h).
#pragma once

#include "platform/Types.h"
