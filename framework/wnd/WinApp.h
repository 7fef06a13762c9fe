// The application: the one object that holds the back ends' drivers and the user-interface
// thread, calls InitInstance once and runs the message loop while the main window lives.
#pragma once

#include <string>
#include <vector>

#include "framework/core/Types.h"
#include "framework/wnd/Platform.h"

#include "platform/WinApp.h"

class CWnd;

class CWinApp {
public:
  CWinApp();
  virtual ~CWinApp();
  CWinApp(const CWinApp&) = delete;
  CWinApp& operator=(const CWinApp&) = delete;

  // Before the back ends exist (no display yet): FALSE ends the process with the code a
  // PostQuitMessage asked for, else 0.
  virtual BOOL InitApplication();
  // TRUE: a main window exists and the loop runs until it is destroyed; FALSE: the process ends.
  virtual BOOL InitInstance();
  // The message loop; returns the process's exit code.
  virtual int Run();
  virtual int ExitInstance();

  CWnd* m_pMainWnd = nullptr;

  // --- set up by the program's entry point, or by a test
  void SetPlatform(const fw::Platform& platform) { m_platform = platform; }
  const fw::Platform& GetPlatform() const { return m_platform; }
  void SetCommandLine(int argc, char** argv);
  void SetCommandLine(const std::vector<std::string>& args);
  // The window a screen-saver host handed over, as the host wrote it; nullptr for none.
  void SetHostWindowText(const char* text);
  const char* HostWindowText() const { return m_hasHostWindow ? m_hostWindow.c_str() : nullptr; }
  // The display the program was told to run on, which the entry point connects to; nullptr for
  // the platform's own. Set by InitApplication, before there is any display.
  void SetDisplayName(const char* name) { m_displayName = name ? name : ""; }
  const char* DisplayName() const { return m_displayName.empty() ? nullptr : m_displayName.c_str(); }
  // Whether the command line asks for what only the X11 back end does, said by InitApplication:
  // a window of a host (an X window id), or an ordinary window of its own.
  void SetNamesHostWindow(bool names) { m_namesHostWindow = names; }
  bool NamesHostWindow() const { return m_namesHostWindow; }
  void SetWantsOrdinaryWindow(bool wants) { m_wantsOrdinaryWindow = wants; }
  bool WantsOrdinaryWindow() const { return m_wantsOrdinaryWindow; }

  // The whole life of the program: InitInstance, then Run when it said TRUE. The exit code.
  int RunApplication();
  // The end of a start that did not reach the loop: the exit code a PostQuitMessage asked for, else 0.
  int ExitWithoutLoop();
  // What the application keeps of its user-interface thread (platform/WinApp.h says what).
  fw::UiThread& Ui() { return m_ui; }

private:
  // Each platform's (winapi/wnd/AppLoop.cpp, drivers/win32/Win32AppLoop.cpp): the command line before
  // one is given, the last messages of the windows still alive, a quit asked before the loop ran.
  void StartCommandLine();
  void DestroyLiveWindows();
  bool QuitPostedBeforeLoop(int& code);

  fw::Platform m_platform;
  fw::UiThread m_ui{*this};
  std::vector<std::string> m_args;
  std::vector<char*> m_argv;  // pointers into m_args, then a terminating nullptr
  std::string m_hostWindow;
  bool m_hasHostWindow = false;
  std::string m_displayName;
  bool m_namesHostWindow = false;
  bool m_wantsOrdinaryWindow = false;
  int m_nExitCode = 0;
};

// The one application of the process, or nullptr before it is constructed.
CWinApp* AfxGetApp();
void AfxPostQuitMessage(int nExitCode);

// The window the screen-saver host handed the program to draw into, as the host wrote it (hex
// "0x..." or decimal); nullptr when the program was not handed one, and always on Windows, whose
// host hands its window on the command line.
const char* AfxGetHostWindowText();

// The program's argument count and vector, __argc and __argv, are where the platform's C run-time
// library keeps them (platform/WinApp.h): the command line last given to an application.
