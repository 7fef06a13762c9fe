// The window system's plain functions as the system calls them: posting messages, timers,
// screen metrics, the cursor, titles, walking the top-level windows, window classes.
#pragma once

#include "framework/core/Types.h"
#ifndef _WIN32
#include "framework/core/GdiObject.h"  // HCURSOR, HBRUSH, HICON: the platform's own on Windows
#endif
#include "framework/wnd/Msg.h"
#include "framework/wnd/WindowConstants.h"

namespace fw {
class WindowDriver;
// The window driver of the running application, or nullptr when there is none.
WindowDriver* WindowSystem();
}  // namespace fw

// The platform's own on Windows.
#ifndef _WIN32
// Queues a message for an own window. For another process's window only WM_CLOSE can be
// posted; it arrives there as WM_CLOSE. FALSE for a window that does not exist or a full queue.
BOOL PostMessageA(HWND hWnd, UINT Msg, WPARAM wParam, LPARAM lParam);
LRESULT SendMessageA(HWND hWnd, UINT Msg, WPARAM wParam, LPARAM lParam);
void PostQuitMessage(int nExitCode);
// The platform's default processing of a message.
LRESULT DefWindowProcA(HWND hWnd, UINT Msg, WPARAM wParam, LPARAM lParam);
BOOL DestroyWindow(HWND hWnd);
BOOL IsWindow(HWND hWnd);

// WM_TIMER for hWnd every uElapse ms. Returns the identifier, or 0 when the platform refuses it.
UINT_PTR SetTimer(HWND hWnd, UINT_PTR nIDEvent, UINT uElapse, TIMERPROC lpTimerFunc);
BOOL KillTimer(HWND hWnd, UINT_PTR uIDEvent);

// SM_CXSCREEN, SM_CYSCREEN: the primary screen. 0 for any other index.
int GetSystemMetrics(int nIndex);
// NULL hides the pointer over this process's windows. Returns the previous cursor.
HCURSOR SetCursor(HCURSOR hCursor);

BOOL SetWindowTextA(HWND hWnd, LPCSTR lpString);
// Copies at most nMaxCount - 1 bytes of the title and a NUL; the number of bytes copied.
int GetWindowTextA(HWND hWnd, LPSTR lpString, int nMaxCount);

// With neither class nor title: the first top-level window, in stacking order from the top.
HWND FindWindowA(LPCSTR lpClassName, LPCSTR lpWindowName);

// GW_HWNDNEXT: the top-level window below hWnd, 0 at the end of the list. GW_HWNDFIRST: the top.
HWND GetWindow(HWND hWnd, UINT uCmd);
#endif  // _WIN32

// Makes this process the one holder of `role` on its screen, as a newer instance takes over from
// an older one: every window of the older process gets WM_CLOSE, also one it has not made yet.
// FALSE when an instance that started later holds it or held it (or there is no window system).
BOOL AfxClaimDisplayRole(LPCSTR role);
// Whether this process still holds `role`: FALSE once a newer instance has taken it.
BOOL AfxHoldsDisplayRole(LPCSTR role);

// A window class with the given style, cursor (NULL: no cursor), background brush and icon; the
// name is valid for the life of the application.
LPCTSTR AfxRegisterWndClass(UINT nClassStyle, HCURSOR hCursor = nullptr, HBRUSH hbrBackground = nullptr,
                            HICON hIcon = nullptr);
