// A single-line edit of a dialog; its text is reached through CDialogItem.
#pragma once

#include "framework/dlg/CDialogItem.h"

class CEdit : public CDialogItem {};
