// The application's message loop over the framework's user-interface thread, its quit, and what
// it starts and ends with on this platform.
#include "framework/wnd/WinApp.h"

namespace {

char* g_noArguments[] = {nullptr};

}  // namespace

int __argc = 0;
char** __argv = g_noArguments;

// An application given no command line has none.
void CWinApp::StartCommandLine() { SetCommandLine(std::vector<std::string>{}); }

// Windows still alive get their last messages while their driver is still there.
void CWinApp::DestroyLiveWindows() {
  if (m_platform.windows) m_ui.DestroyEveryWindow();
}

bool CWinApp::QuitPostedBeforeLoop(int& code) {
  if (!m_ui.Queue().QuitPosted()) return false;
  code = m_ui.Queue().QuitCode();
  return true;
}

int CWinApp::Run() {
  for (;;) {
    fw::LoopState state = m_ui.PumpPending();
    if (state == fw::LoopState::Idle) state = m_ui.Wait();
    switch (state) {
      case fw::LoopState::Idle:
        continue;
      case fw::LoopState::Quit:
        m_nExitCode = m_ui.Queue().QuitCode();
        break;
      case fw::LoopState::Terminated:
        // Asked to end (SIGTERM): an orderly end, so the windows get their last messages.
        m_ui.DestroyEveryWindow();
        m_nExitCode = 0;
        break;
      case fw::LoopState::ConnectionLost:
        // The display is gone and the windows with it; the objects still say goodbye.
        m_ui.DestroyEveryWindow();
        m_nExitCode = 1;
        break;
    }
    return ExitInstance();
  }
}

void AfxPostQuitMessage(int nExitCode) {
  if (CWinApp* app = AfxGetApp()) app->Ui().Queue().PostQuit(nExitCode);
}

const char* AfxGetHostWindowText() {
  CWinApp* app = AfxGetApp();
  return app ? app->HostWindowText() : nullptr;
}
