// The application: chooses saver, preview or settings mode from the command line and starts it;
// the usage and the version are printed before any window exists.
#pragma once

#include "framework/wnd/WinApp.h"

class CSaverApp : public CWinApp {
public:
  BOOL InitApplication() override;
  BOOL InitInstance() override;
};
