// A logical font: the platform's font record, realised by the text engine when text is measured
// or drawn.
#pragma once

#include "framework/core/GdiObject.h"

#include "platform/Font.h"
