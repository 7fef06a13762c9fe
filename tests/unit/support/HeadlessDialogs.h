// An application whose dialogs run on the in-memory dialog back end, for the length of one test.
#pragma once

#include "framework/drivers/headless/HeadlessDialogDriver.h"
#include "framework/wnd/WinApp.h"

class HeadlessDialogs {
public:
  HeadlessDialogs() { app.SetPlatform(fw::Platform{nullptr, &driver}); }

  fw::HeadlessDialogDriver driver;  // declared first: it outlives the application
  CWinApp app;
};
