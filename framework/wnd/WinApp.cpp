// The application and its message loop.
#include "framework/wnd/WinApp.h"

#include "framework/wnd/Wnd.h"

namespace {

// The application registers itself here when it is constructed; this is how the platform's free
// functions (PostMessageA, SetTimer, GetDC ...) reach it without a second global.
CWinApp*& CurrentApp() {
  static CWinApp* app = nullptr;
  return app;
}

char* g_noArguments[] = {nullptr};

}  // namespace

int __argc = 0;
char** __argv = g_noArguments;

CWinApp::CWinApp() {
  if (!CurrentApp()) CurrentApp() = this;
  SetCommandLine(std::vector<std::string>{});
}

CWinApp::~CWinApp() {
  // Windows still alive get their last messages while their driver is still there.
  if (m_platform.windows) m_ui.DestroyEveryWindow();
  if (CurrentApp() == this) CurrentApp() = nullptr;
  if (__argv == m_argv.data()) {
    __argc = 0;
    __argv = g_noArguments;
  }
}

BOOL CWinApp::InitApplication() { return TRUE; }

BOOL CWinApp::InitInstance() { return TRUE; }

int CWinApp::ExitInstance() { return m_nExitCode; }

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

int CWinApp::RunApplication() {
  if (!InitInstance()) {
    if (m_pMainWnd) m_pMainWnd->DestroyWindow();
    return ExitWithoutLoop();
  }
  return Run();
}

int CWinApp::ExitWithoutLoop() {
  if (m_ui.Queue().QuitPosted()) m_nExitCode = m_ui.Queue().QuitCode();
  return ExitInstance();
}

void CWinApp::SetHostWindowText(const char* text) {
  m_hasHostWindow = text != nullptr;
  m_hostWindow = text ? text : "";
}

void CWinApp::SetCommandLine(int argc, char** argv) {
  std::vector<std::string> args;
  for (int i = 0; i < argc && argv && argv[i]; ++i) args.emplace_back(argv[i]);
  SetCommandLine(args);
}

void CWinApp::SetCommandLine(const std::vector<std::string>& args) {
  m_args = args;
  m_argv.clear();
  for (std::string& a : m_args) m_argv.push_back(a.data());
  m_argv.push_back(nullptr);
  __argc = static_cast<int>(m_args.size());
  __argv = m_argv.data();
}

CWinApp* AfxGetApp() { return CurrentApp(); }

void AfxPostQuitMessage(int nExitCode) {
  if (CWinApp* app = AfxGetApp()) app->Ui().Queue().PostQuit(nExitCode);
}

const char* AfxGetHostWindowText() {
  CWinApp* app = AfxGetApp();
  return app ? app->HostWindowText() : nullptr;
}
