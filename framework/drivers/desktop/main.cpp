// The program's entry point: the one application object's InitApplication, then the desktop
// back ends for its InitInstance, and its message loop when that says so.
#include <cstdio>
#include <cstdlib>

#include "framework/drivers/desktop/DesktopPlatform.h"
#include "framework/wnd/WinApp.h"

int main(int argc, char** argv) {
  CWinApp* app = AfxGetApp();
  if (!app) return 1;
  app->SetCommandLine(argc, argv);
  // XScreenSaver and xsecurelock hand a hack the window it must draw into in this variable.
  app->SetHostWindowText(std::getenv("XSCREENSAVER_WINDOW"));
  // What needs no display (the usage, the version, a command line in error) ends here.
  if (!app->InitApplication()) return app->ExitWithoutLoop();
  auto platform = fw::DesktopPlatform::Create(app->DisplayName());
  if (!platform) {
    // The system itself reports nothing; a program that cannot reach any display says why once.
    const char* display = app->DisplayName() ? app->DisplayName() : std::getenv("DISPLAY");
    std::fprintf(stderr, "gravnel: cannot open the X display \"%s\"\n", display ? display : "");
    return 1;
  }
  app->SetPlatform(platform->Get());
  int code = app->RunApplication();
  // The windows' last messages run while their drivers still exist.
  app->Ui().DestroyEveryWindow();
  app->SetPlatform(fw::Platform{});
  return code;
}
