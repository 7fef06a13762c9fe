// A long read looks between blocks for a request to end the process and gives way: SIGTERM only
// sets a flag while the message loop runs.
#pragma once

#include "framework/winapi/core/ProcessSignals.h"
