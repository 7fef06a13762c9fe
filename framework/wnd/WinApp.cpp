// The application: what it holds and does the same on every platform. Its loop, its quit and what
// it starts and ends with are each platform's (winapi/wnd/AppLoop.cpp,
// drivers/win32/Win32AppLoop.cpp).
#include "framework/wnd/WinApp.h"

#include "framework/wnd/Wnd.h"

namespace {

// The application registers itself here when it is constructed; this is how the platform's free
// functions (PostMessageA, SetTimer, GetDC ...) reach it without a second global.
CWinApp*& CurrentApp() {
  static CWinApp* app = nullptr;
  return app;
}

// The run-time's own command line, given back when the application that replaced it goes.
bool g_runtimeSaved = false;
int g_runtimeArgc = 0;
char** g_runtimeArgv = nullptr;

}  // namespace

CWinApp::CWinApp() {
  if (!CurrentApp()) CurrentApp() = this;
  StartCommandLine();
}

CWinApp::~CWinApp() {
  DestroyLiveWindows();
  if (CurrentApp() == this) CurrentApp() = nullptr;
  if (g_runtimeSaved && __argv == m_argv.data()) {
    __argc = g_runtimeArgc;
    __argv = g_runtimeArgv;
  }
}

BOOL CWinApp::InitApplication() { return TRUE; }

BOOL CWinApp::InitInstance() { return TRUE; }

int CWinApp::ExitInstance() { return m_nExitCode; }

int CWinApp::RunApplication() {
  if (!InitInstance()) {
    if (m_pMainWnd) m_pMainWnd->DestroyWindow();
    return ExitWithoutLoop();
  }
  return Run();
}

int CWinApp::ExitWithoutLoop() {
  int code = 0;
  if (QuitPostedBeforeLoop(code)) m_nExitCode = code;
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
