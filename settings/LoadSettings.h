// Reading the settings file into a SaverSettings record.
#pragma once

#include "settings/SaverSettings.h"

// Sets every option to its default, then reads "Filez" and the other keys from "Gravnel.ini",
// section "General". A missing or unreadable file gives all defaults; a key present with an
// empty or blank value keeps its default; numbers are stored as read, with no range check. Values
// are read whole, whatever their length.
void LoadSettings(SaverSettings& settings);
