// The application's one behaviour: the mode selection and the start of each mode.
#include "app/SaverApp.h"

#include <cstdint>
#include <cstdio>
#include <new>

#include "GravnelConfig.h"
#include "app/HostArguments.h"
#include "dialog/CSettingsDlg.h"
#include "framework/core/CRuntime.h"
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
  // The usage, the version and a command line in error need no display.
  HostArguments extra = ReadHostArguments(__argc, __argv, AfxGetHostWindowText());
  switch (extra.mode) {
    case HostMode::Help:
      std::fputs(UsageText(), stdout);
      return FALSE;
    case HostMode::Version:
      std::printf("gravnel %s\n", GRAVNEL_VERSION);
      return FALSE;
    case HostMode::Invalid:
      std::fprintf(stderr, "gravnel: %s; see gravnel --help\n", static_cast<LPCTSTR>(extra.error));
      AfxPostQuitMessage(2);
      return FALSE;
    default:
      return TRUE;
  }
}

BOOL CSaverApp::InitInstance() {
  CString mode = __argc >= 2 ? CString(__argv[1]) : CString("/C");
  mode.MakeUpper();
  HostArguments extra = ReadHostArguments(__argc, __argv, AfxGetHostWindowText());

  bool preview = false;
  HWND host = 0;
  if (mode == "/S") {
    preview = false;
  } else if (mode == "/P" && __argc == 3) {
    preview = true;
    // The host handle is a 32-bit value on the command line; a handle is a pointer on Windows.
    const auto value = static_cast<std::uint32_t>(crt::strtol(__argv[2], nullptr, 10));
    host = reinterpret_cast<HWND>(static_cast<std::uintptr_t>(value));
  } else if (extra.mode == HostMode::Hosted) {
    // A Linux screen-saver host: --window-id is its settings' preview; --root its show, one
    // instance per monitor, so it closes no other and carries no preview title.
    preview = extra.preview;
    host = extra.host;
  } else {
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
  wnd->m_hHost = host;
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
