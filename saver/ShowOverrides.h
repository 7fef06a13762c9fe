// What the command line says over the settings file for one run: a host's options panel passes
// them. The file itself stays as it is; the show applies them after reading it.
#pragma once

#include "framework/core/CStringArray.h"
#include "framework/core/Types.h"
#include "settings/SaverSettings.h"

struct ShowOverrides {
  int random = -1;          // 1 shuffled, 0 in the listed order, -1 as the settings say
  BOOL maximize = FALSE;    // TRUE: every picture fills the screen
  int zoomLevel = 0;        // the global zoom in percent (1 to 999); 0: as the settings say
  int fixedTimeCount = 0;   // the same time for every picture, in ticks (1 to 9999); 0: as the settings say
  CStringArray files;       // not empty: the show's files instead of the settings' list
};

void ApplyOverrides(const ShowOverrides& overrides, SaverSettings& settings);
