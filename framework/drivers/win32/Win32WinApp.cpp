// The application and its message loop over the platform's: GetMessageA, TranslateMessage and
// DispatchMessageA until WM_QUIT, whose wParam is the exit code.
#include "framework/wnd/WinApp.h"

#include "framework/drivers/win32/Win32Wnd.h"
#include "framework/wnd/WindowFunctions.h"
#include "framework/wnd/Wnd.h"

namespace {

// The application registers itself here when it is constructed.
CWinApp*& CurrentApp() {
  static CWinApp* app = nullptr;
  return app;
}

// The quit request as ExitWithoutLoop reads it; the platform keeps its own for the loop.
bool g_quitPosted = false;
int g_quitCode = 0;

// The C run-time's own command line, given back when the application that replaced it goes.
bool g_runtimeSaved = false;
int g_runtimeArgc = 0;
char** g_runtimeArgv = nullptr;

}  // namespace

namespace fw {

// The platform's window system is reached through its own functions: there is no driver.
WindowDriver* WindowSystem() { return nullptr; }

}  // namespace fw

CWinApp::CWinApp() {
  // The C run-time has already read the program's command line into __argc/__argv; it stays.
  if (!CurrentApp()) CurrentApp() = this;
}

CWinApp::~CWinApp() {
  // Windows still alive get their last messages while the objects they reach still exist.
  fw::win32::DestroyOwnWindows();
  if (CurrentApp() == this) CurrentApp() = nullptr;
  if (g_runtimeSaved && __argv == m_argv.data()) {
    __argc = g_runtimeArgc;
    __argv = g_runtimeArgv;
  }
}

BOOL CWinApp::InitApplication() { return TRUE; }

BOOL CWinApp::InitInstance() { return TRUE; }

int CWinApp::ExitInstance() { return m_nExitCode; }

int CWinApp::Run() {
  MSG msg{};
  for (;;) {
    const BOOL got = ::GetMessageA(&msg, nullptr, 0, 0);
    if (got == 0) {
      m_nExitCode = static_cast<int>(msg.wParam);
      break;
    }
    if (got == -1) {  // the platform's failure: the loop cannot go on
      m_nExitCode = 1;
      break;
    }
    ::TranslateMessage(&msg);
    ::DispatchMessageA(&msg);
  }
  return ExitInstance();
}

int CWinApp::RunApplication() {
  if (!InitInstance()) {
    if (m_pMainWnd) m_pMainWnd->DestroyWindow();
    return ExitWithoutLoop();
  }
  return Run();
}

int CWinApp::ExitWithoutLoop() {
  if (g_quitPosted) m_nExitCode = g_quitCode;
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
  if (!g_runtimeSaved) {
    g_runtimeSaved = true;
    g_runtimeArgc = __argc;
    g_runtimeArgv = __argv;
  }
  m_args = args;
  m_argv.clear();
  for (std::string& a : m_args) m_argv.push_back(a.data());
  m_argv.push_back(nullptr);
  __argc = static_cast<int>(m_args.size());
  __argv = m_argv.data();
}

CWinApp* AfxGetApp() { return CurrentApp(); }

void AfxPostQuitMessage(int nExitCode) {
  g_quitPosted = true;
  g_quitCode = nExitCode;
  ::PostQuitMessage(nExitCode);
}

const char* AfxGetHostWindowText() { return nullptr; }
