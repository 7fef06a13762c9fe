// One queued message, as the message loop retrieves it, and a timer's callback.
#pragma once

#include "framework/core/Types.h"

#include "platform/Msg.h"
