// The platform's numbers for dialog results, control notifications and states, message-box and
// file-dialog flags, with the values the system's code was written against.
#pragma once

#include "framework/core/Types.h"

#include "platform/DialogConstants.h"
