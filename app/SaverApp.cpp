// The application's one behaviour: the mode selection and the start of each mode.
#include "app/SaverApp.h"

#include <cstdio>
#include <new>

#include "GravnelConfig.h"
#include "app/CommandLine.h"
#include "app/Usage.h"
#include "dialog/CSettingsDlg.h"
#include "framework/core/Diagnostic.h"
#include "framework/core/CString.h"
#include "framework/wnd/WindowFunctions.h"
#include "saver/MojieWnd.h"

namespace {

// The window the saver and preview modes run in.
using ShowWnd = CMojieWnd;

// The title by which a later preview instance finds this one.
constexpr const char* kPreviewTitle = "GravnelPreview";
// The role of the screen's one preview: a newer instance takes it over, and the older closes,
// even one that has no window to be found by its title yet.
constexpr const char* kPreviewRole = "GRAVNEL_PREVIEW";

// Settings mode: the dialog runs modally, and the process ends when it closes.
BOOL RunSettings() {
  CSettingsDlg dlg(nullptr);
  dlg.DoModal();
  return FALSE;
}

// Every earlier preview instance is asked to close: each top-level window with exactly the
// preview title (several can be alive when previews start close together). Only while this one
// holds the role: once a newer one has taken it, a window found may be the newer one's.
void CloseEarlierPreviews() {
  for (HWND hwnd = FindWindowA(nullptr, nullptr); hwnd != 0; hwnd = GetWindow(hwnd, GW_HWNDNEXT)) {
    char title[256];
    GetWindowTextA(hwnd, title, sizeof title);
    if (!(CString(title) == kPreviewTitle)) continue;
    if (!AfxHoldsDisplayRole(kPreviewRole)) break;
    PostMessageA(hwnd, WM_CLOSE, 0, 0);
  }
}

}  // namespace

BOOL CSaverApp::InitApplication() {
  m_commandLine = ReadCommandLine(__argc, __argv, AfxGetHostWindowText());
  // The usage, the version and a command line in error need no display.
  switch (m_commandLine.mode) {
    case StartMode::Help:
      std::fputs(UsageText(), stdout);
      return FALSE;
    case StartMode::Version:
      std::printf("gravnel %s\n", GRAVNEL_VERSION);
      return FALSE;
    case StartMode::Invalid:
      AfxDiagnostic(CString("gravnel: ") + m_commandLine.error + "; see gravnel --help");
      AfxPostQuitMessage(2);
      return FALSE;
    default:
      if (!m_commandLine.display.IsEmpty()) SetDisplayName(m_commandLine.display);
      // Host windows are X windows, which only the X11 back end reaches; so is an ordinary window.
      SetNamesHostWindow(m_commandLine.mode == StartMode::Preview || m_commandLine.mode == StartMode::Hosted);
      SetWantsOrdinaryWindow(m_commandLine.mode == StartMode::Windowed);
      return TRUE;
  }
}

BOOL CSaverApp::InitInstance() {
  const CommandLine& line = m_commandLine;
  // "/P" and --window-id are the screen's one preview; --root is a host's show, one instance
  // per monitor, so it closes no other and carries no preview title.
  const bool preview = line.mode == StartMode::Preview;
  switch (line.mode) {
    case StartMode::Saver:
    case StartMode::Preview:
    case StartMode::Hosted:
    case StartMode::Windowed:
      break;
    default:
      return RunSettings();
  }

  // The role first, before there is a window: an instance started later that holds it already
  // means this one is not the one to stay. Then the title walk closes the older ones.
  if (preview) {
    if (!AfxClaimDisplayRole(kPreviewRole)) return FALSE;
    CloseEarlierPreviews();
  }

  ShowWnd* wnd = new (std::nothrow) ShowWnd;
  if (!wnd) return FALSE;
  wnd->m_hHost = line.host;
  wnd->m_bWindowed = line.mode == StartMode::Windowed;
  wnd->m_overrides = line.overrides;
  if (!wnd->CreateSaver()) {
    delete wnd;
    // A show that could not start is no success for the host that started it.
    AfxPostQuitMessage(1);
    return FALSE;
  }
  if (preview) wnd->SetWindowText(kPreviewTitle);
  m_pMainWnd = wnd;
  return TRUE;
}
