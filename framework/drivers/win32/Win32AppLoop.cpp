// The application's message loop over the platform's: GetMessageA, TranslateMessage and
// DispatchMessageA until WM_QUIT, whose wParam is the exit code; its quit, and what it starts and
// ends with on Windows.
#include "framework/wnd/WinApp.h"

#include "framework/drivers/win32/Win32Wnd.h"
#include "framework/wnd/WindowFunctions.h"

namespace {

// The quit request as ExitWithoutLoop reads it; the platform keeps its own for the loop.
bool g_quitPosted = false;
int g_quitCode = 0;

}  // namespace

namespace fw {

// The platform's window system is reached through its own functions: there is no driver.
WindowDriver* WindowSystem() { return nullptr; }

}  // namespace fw

// The C run-time has already read the program's command line into __argc/__argv; it stays.
void CWinApp::StartCommandLine() {}

// Windows still alive get their last messages while the objects they reach still exist.
void CWinApp::DestroyLiveWindows() { fw::win32::DestroyOwnWindows(); }

bool CWinApp::QuitPostedBeforeLoop(int& code) {
  if (!g_quitPosted) return false;
  code = g_quitCode;
  return true;
}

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

void AfxPostQuitMessage(int nExitCode) {
  g_quitPosted = true;
  g_quitCode = nExitCode;
  ::PostQuitMessage(nExitCode);
}

// The host hands its window on the command line.
const char* AfxGetHostWindowText() { return nullptr; }
