// The program's entry point on Windows: the one application object's InitApplication, then the
// platform's dialogs for its InitInstance, and its message loop when that says so.
#include <cstdlib>

#include "framework/drivers/win32/Win32DialogDriver.h"
#include "framework/drivers/win32/Win32Wnd.h"
#include "framework/wnd/WinApp.h"

// A GUI program (-mwindows) too: the C run-time calls main, and keeps the command line in
// __argc/__argv, in the ANSI code page.
int main(int, char**) {
  CWinApp* app = AfxGetApp();
  if (!app) return 1;
  app->SetCommandLine(__argc, __argv);
  // What needs no window (the usage, the version, a command line in error) ends here.
  if (!app->InitApplication()) return app->ExitWithoutLoop();
  fw::Win32DialogDriver dialogs;
  app->SetPlatform(fw::Platform{nullptr, &dialogs, nullptr});
  const int code = app->RunApplication();
  // The windows' last messages run while the dialog driver still exists.
  fw::win32::DestroyOwnWindows();
  app->SetPlatform(fw::Platform{});
  return code;
}
