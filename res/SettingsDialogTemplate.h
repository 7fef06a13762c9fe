// Dialog template 130: the settings dialog as every back end builds it.
#pragma once

#include "framework/dlg/DialogTemplate.h"

const fw::DialogTemplate& SettingsDialogTemplate();
