// The application: chooses saver, preview or settings mode from the command line and starts it;
// the usage and the version are printed before any window exists.
#pragma once

#include "app/CommandLine.h"
#include "framework/wnd/WinApp.h"

class CSaverApp : public CWinApp {
public:
  BOOL InitApplication() override;
  BOOL InitInstance() override;

private:
  // Read once, by InitApplication: the display is chosen from it before InitInstance starts.
  CommandLine m_commandLine;
};
