// The application: chooses saver, preview or settings mode from the command line and starts it.
#pragma once

#include "framework/wnd/WinApp.h"

class CSaverApp : public CWinApp {
public:
  BOOL InitInstance() override;
};
