// The command line's options over the settings that were read.
#include "saver/ShowOverrides.h"

void ApplyOverrides(const ShowOverrides& o, SaverSettings& s) {
  if (o.random >= 0) s.random = o.random ? TRUE : FALSE;
  if (o.maximize) s.maximize = TRUE;
  // A zoom asked for is a zoom applied, whatever the settings say of zooming.
  if (o.zoomLevel > 0) {
    s.zooming = TRUE;
    s.zoomLevel = o.zoomLevel;
  }
  if (o.fixedTimeCount > 0) {
    s.fixedTime = TRUE;
    s.fixedTimeCount = o.fixedTimeCount;
  }
  if (o.files.GetSize() > 0) s.files = o.files;
}
