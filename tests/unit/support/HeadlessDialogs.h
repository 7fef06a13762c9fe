// Installs an in-memory dialog back end for the length of one test.
#pragma once

#include "framework/dlg/DialogPlatformHook.h"
#include "framework/drivers/headless/HeadlessDialogDriver.h"

class HeadlessDialogs {
public:
  HeadlessDialogs() { fw::InstallDialogDriver(&driver); }
  ~HeadlessDialogs() { fw::InstallDialogDriver(nullptr); }
  HeadlessDialogs(const HeadlessDialogs&) = delete;
  HeadlessDialogs& operator=(const HeadlessDialogs&) = delete;

  fw::HeadlessDialogDriver driver;
};
