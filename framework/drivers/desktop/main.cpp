// The program's entry point: the one application object's InitApplication, then the desktop
// back ends for its InitInstance, and its message loop when that says so.
#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <string>

#include "framework/core/Diagnostic.h"
#include "framework/drivers/desktop/DesktopPlatform.h"
#include "framework/winapi/core/ProcessSignals.h"
#include "framework/wnd/WinApp.h"

namespace {

// Daemons may start the show with standard input, output or error closed. The next descriptor
// opened (the display connection) would then take that number, and a diagnostic line would be
// written into the window system's protocol stream: each closed one is opened on /dev/null.
void OpenStandardDescriptors() {
  for (int fd = 0; fd <= 2; ++fd) {
    if (fcntl(fd, F_GETFD) != -1 || errno != EBADF) continue;
    const int opened = open("/dev/null", fd == 0 ? O_RDONLY : O_WRONLY);
    if (opened >= 0 && opened != fd) {
      dup2(opened, fd);
      close(opened);
    }
  }
}

}  // namespace

int main(int argc, char** argv) {
  OpenStandardDescriptors();
  // A log reader that went away must not end the show: such a write fails and is dropped.
  signal(SIGPIPE, SIG_IGN);
  CWinApp* app = AfxGetApp();
  if (!app) return 1;
  app->SetCommandLine(argc, argv);
  // XScreenSaver and xsecurelock hand a hack the window it must draw into in this variable.
  app->SetHostWindowText(std::getenv("XSCREENSAVER_WINDOW"));
  // What needs no display (the usage, the version, a command line in error) ends here.
  if (!app->InitApplication()) return app->ExitWithoutLoop();
  // An X display named, a host's X window or an ordinary window: only X11 gives them.
  const bool needsX = app->NamesHostWindow() || app->WantsOrdinaryWindow() || app->DisplayName();
  auto platform = fw::DesktopPlatform::Create(needsX ? fw::DesktopPlatform::Need::XDisplay
                                                     : fw::DesktopPlatform::Need::AnyDisplay,
                                              app->DisplayName());
  if (!platform) {
    // The system itself reports nothing; a program that cannot reach any display says why once.
    const char* display = app->DisplayName() ? app->DisplayName() : std::getenv("DISPLAY");
    if (app->NamesHostWindow()) {
      AfxDiagnostic((std::string("gravnel: a host's window is an X window, and the X display \"") +
                     (display ? display : "") + "\" cannot be opened")
                        .c_str());
      return 2;
    }
    AfxDiagnostic((std::string("gravnel: cannot open the X display \"") + (display ? display : "") + "\"").c_str());
    return 1;
  }
  app->SetPlatform(platform->Get());
  int code = app->RunApplication();
  // The windows' last messages run while their drivers still exist.
  app->Ui().DestroyEveryWindow();
  app->SetPlatform(fw::Platform{});
  platform.reset();
  // Ended by SIGTERM: with everything given back, the process dies of it, which hosts log as a
  // normal end of a hack.
  if (fw::TerminationRequested()) fw::DieOfTermination();
  return code;
}
